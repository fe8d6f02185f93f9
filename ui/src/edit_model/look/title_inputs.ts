import { auto_title_theme, NO_PICTURE_STATISTICS } from './auto_title_theme';
import { normalize_accent, to_hex } from './colour_operations';
import type { TitleLayout, TitleTemplate, TitleThemeId, TitleThemes } from '../state/edit_state_types';
import { TITLE_LAYOUTS, TITLE_THEME_IDS } from '../state/edit_state_types';
import { is_finite_number } from '../state/edit_values';
import { theme_colors } from './theme_colors';
import { DEFAULT_TITLE_THEME, MAX_SUBTITLE_CHARS } from './title_themes';

/** A title field an agent passed that cannot be used; the message says why. */
export class TitleInputError extends Error {
  override readonly name = 'TitleInputError';
}

const MAX_TITLE_CHARS = 200;
const THEME_CHOICES = [...TITLE_THEME_IDS, 'auto'] as const;

function check_theme(key: string, value: unknown): TitleThemeId | 'auto' | undefined {
  if (value === undefined || value === null) return undefined;
  if (typeof value === 'string' && (THEME_CHOICES as readonly string[]).includes(value)) return value as TitleThemeId | 'auto';
  throw new TitleInputError(`${key} must be one of: ${THEME_CHOICES.join(', ')}. list_title_themes describes them.`);
}

function check_layout(key: string, value: unknown): TitleLayout | undefined {
  if (value === undefined || value === null) return undefined;
  if (typeof value === 'string' && (TITLE_LAYOUTS as readonly string[]).includes(value)) return value as TitleLayout;
  throw new TitleInputError(`${key} must be one of: ${TITLE_LAYOUTS.join(', ')}`);
}

function check_subtitle(key: string, value: unknown): string | undefined {
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'string') throw new TitleInputError(`${key} must be text`);
  const subtitle = value.trim();
  if (Array.from(subtitle).length > MAX_SUBTITLE_CHARS) throw new TitleInputError(`${key} can be at most ${MAX_SUBTITLE_CHARS} characters`);
  return subtitle;
}

/** Plain text settings for a title that cannot be drawn as a card. */
export interface TitleTextFallback {
  readonly x: number;
  readonly y: number;
  readonly fontSize: number;
  readonly color: string;
  readonly background: string;
}

export function title_text_fallback(template: Pick<TitleTemplate, 'theme' | 'layout'>, accent: unknown): TitleTextFallback {
  const colours = theme_colors(template.theme, accent);
  const backdrop = colours.titleBackdrops[0] ?? '#111827';
  const card = template.layout === 'card';
  return {
    x: card ? 0.5 : 0.3,
    y: card ? 0.5 : 0.84,
    fontSize: card ? 56 : 34,
    color: colours.text,
    background: `${to_hex(backdrop)}e6`,
  };
}

export interface TitleInput {
  readonly theme?: unknown;
  readonly layout?: unknown;
  readonly subtitle?: unknown;
}

export interface ProjectTitleSettings {
  readonly titleThemes?: TitleThemes;
  /** The project's default accent colour. */
  readonly accent?: string;
}

export interface ResolvedTitle {
  readonly template: TitleTemplate;
  /** A new template, or a theme or layout other than before. */
  readonly lookChanged: boolean;
  readonly fallback: TitleTextFallback;
}

/**
 * The title template an agent asks for, from its fields, the template the title already has and
 * the project's settings; null when there is nothing to make. Throws a TitleInputError.
 */
export function resolve_title_input(
  input: TitleInput,
  existing: TitleTemplate | null | undefined,
  title: string,
  project: ProjectTitleSettings,
): ResolvedTitle | null {
  const theme = check_theme('theme', input.theme);
  const layout = check_layout('layout', input.layout);
  const subtitle = check_subtitle('subtitle', input.subtitle);
  if ((existing === null || existing === undefined) && theme === undefined && layout === undefined && subtitle === undefined) return null;
  const projectTheme = project.titleThemes?.title;
  const chosen = theme ?? existing?.theme ?? (projectTheme !== undefined ? projectTheme : DEFAULT_TITLE_THEME);
  const resolvedTheme = chosen === 'auto' ? auto_title_theme(title, NO_PICTURE_STATISTICS) : chosen;
  const resolvedLayout = layout ?? existing?.layout ?? 'card';
  const resolvedSubtitle = subtitle ?? existing?.subtitle ?? '';
  const accent = existing?.accent ?? normalize_accent(project.accent);
  const template: TitleTemplate = {
    theme: resolvedTheme,
    layout: resolvedLayout,
    ...(resolvedSubtitle !== '' ? { subtitle: resolvedSubtitle } : {}),
    accent,
  };
  const lookChanged = existing === null || existing === undefined || existing.theme !== resolvedTheme || existing.layout !== resolvedLayout;
  return { template, lookChanged, fallback: title_text_fallback(template, accent) };
}

export interface ThumbnailInput extends TitleInput {
  readonly title?: unknown;
  readonly frameMs?: unknown;
}

export interface ResolvedThumbnail {
  readonly theme: TitleThemeId | 'auto';
  readonly title: string;
  readonly subtitle?: string;
  readonly frameMs?: number;
}

/** The thumbnail an agent asks for. Throws a TitleInputError. */
export function resolve_thumbnail_input(
  input: ThumbnailInput,
  project: { readonly title: string; readonly durationMs: number; readonly titleThemes?: TitleThemes },
): ResolvedThumbnail {
  const theme = check_theme('theme', input.theme) ?? project.titleThemes?.thumbnail ?? DEFAULT_TITLE_THEME;
  let title = project.title;
  if (input.title !== undefined && input.title !== null) {
    if (typeof input.title !== 'string' || input.title.trim() === '') throw new TitleInputError('title must be non-empty text');
    title = input.title.trim();
  }
  if (Array.from(title).length > MAX_TITLE_CHARS) throw new TitleInputError(`title can be at most ${MAX_TITLE_CHARS} characters`);
  const subtitle = check_subtitle('subtitle', input.subtitle);
  let frameMs: number | undefined;
  if (input.frameMs !== undefined && input.frameMs !== null) {
    if (!is_finite_number(input.frameMs) || input.frameMs < 0) throw new TitleInputError('frameMs must be a number of milliseconds, 0 or more');
    if (input.frameMs > project.durationMs) {
      throw new TitleInputError(`frameMs ${input.frameMs} is past the end of the recording (${project.durationMs} ms)`);
    }
    frameMs = Math.round(input.frameMs);
  }
  return { theme, title, ...(subtitle !== undefined && subtitle !== '' ? { subtitle } : {}), ...(frameMs !== undefined ? { frameMs } : {}) };
}
