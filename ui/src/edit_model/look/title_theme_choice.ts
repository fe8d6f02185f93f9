import type { TitleThemeChoice, TitleThemes } from '../state/edit_state_types';

export type ThemeRole = 'title' | 'thumbnail';

const UNSET: TitleThemes = { title: 'classic', thumbnail: 'classic', linked: true };

/** The setting after choosing a theme for one role; while linked both roles get it. */
export function choose_theme_for(setting: TitleThemes | null | undefined, role: ThemeRole, theme: TitleThemeChoice): TitleThemes {
  const current = setting ?? UNSET;
  if (current.linked) return { title: theme, thumbnail: theme, linked: true };
  return { ...current, [role]: theme };
}

/** Links or unlinks the two roles; linking copies the given role's theme to both. */
export function set_themes_linked(setting: TitleThemes | null | undefined, linked: boolean, role: ThemeRole = 'title'): TitleThemes {
  const current = setting ?? UNSET;
  if (!linked) return { ...current, linked: false };
  return { title: current[role], thumbnail: current[role], linked: true };
}
