import type { TitleLayout, TitleThemeId } from '../state/edit_state_types';
import { TITLE_LAYOUTS, TITLE_THEME_IDS } from '../state/edit_state_types';

export type ThumbnailFrame = 'panel' | 'half' | 'full' | 'inset' | 'window' | 'float' | 'tilted';

export interface TitleTheme {
  readonly id: TitleThemeId;
  readonly name: string;
  readonly description: string;
  readonly type: {
    /** A CSS font-family list. */
    readonly font: string;
    readonly titleWeight: number;
    readonly subtitleWeight: number;
    readonly subtitleItalic: boolean;
    readonly capitals: boolean;
    readonly lineHeight: number;
    readonly titleScale: number;
  };
  /** The inset of the text, as fractions of width and height. */
  readonly safeArea: { readonly x: number; readonly y: number };
  /** Whether the card hides the picture. */
  readonly coversVideo: boolean;
  readonly align: 'left' | 'center';
  /** How the thumbnail shows the still. */
  readonly thumbnailFrame: ThumbnailFrame;
}

export const TITLE_FONTS = {
  systemSans: "ui-sans-serif, -apple-system, BlinkMacSystemFont, 'Helvetica Neue', Helvetica, Arial, sans-serif",
  arial: 'Arial, sans-serif',
  condensed: "'Avenir Next Condensed', 'Helvetica Neue Condensed', 'Arial Narrow', 'Roboto Condensed', 'Helvetica Neue', Arial, sans-serif",
  serif: "'New York', 'Iowan Old Style', 'Palatino Linotype', Palatino, Georgia, 'Times New Roman', serif",
  mono: "ui-monospace, 'SF Mono', SFMono-Regular, Menlo, Consolas, 'Liberation Mono', monospace",
  rounded: "ui-rounded, 'SF Pro Rounded', 'Arial Rounded MT Bold', 'Nunito', ui-sans-serif, system-ui, sans-serif",
  heavy: "'Helvetica Neue', 'Arial Black', Arial, sans-serif",
} as const;

function theme(
  id: TitleThemeId,
  name: string,
  font: string,
  [titleWeight, subtitleWeight]: readonly [number, number],
  capitals: boolean,
  lineHeight: number,
  titleScale: number,
  [x, y]: readonly [number, number],
  coversVideo: boolean,
  align: 'left' | 'center',
  thumbnailFrame: ThumbnailFrame,
  description: string,
): TitleTheme {
  return {
    id,
    name,
    description,
    type: { font, titleWeight, subtitleWeight, subtitleItalic: id === 'editorial', capitals, lineHeight, titleScale },
    safeArea: { x, y },
    coversVideo,
    align,
    thumbnailFrame,
  };
}

const F = TITLE_FONTS;

/** The twelve title themes, in the order the picker shows them. */
export const TITLE_THEMES: readonly TitleTheme[] = [
  theme('classic', 'Classic', F.arial, [700, 500], false, 1.17, 1, [0.056, 0.1], true, 'left', 'panel', 'The original title card: brand gradient, frame on the right, bold white title.'),
  theme('paper', 'Paper', F.systemSans, [700, 500], false, 1.12, 1, [0.06, 0.11], true, 'left', 'half', 'Calm off-white page, dark type and a thin accent rule. Suits long titles.'),
  theme('midnight', 'Midnight', F.systemSans, [700, 500], false, 1.12, 1.05, [0.08, 0.12], true, 'center', 'full', 'Deep navy with a soft accent glow and a centred title.'),
  theme('headline', 'Headline', F.condensed, [800, 700], true, 1.04, 1.15, [0.06, 0.1], false, 'left', 'full', 'Condensed capitals on solid accent blocks. Loud and readable on any picture.'),
  theme('editorial', 'Editorial', F.serif, [600, 400], false, 1.1, 1, [0.08, 0.12], true, 'center', 'inset', 'Magazine serif between hairline rules on warm paper.'),
  theme('console', 'Console', F.mono, [700, 400], false, 1.22, 0.8, [0.06, 0.12], true, 'left', 'window', 'Monospace prompt in a terminal window, for developer walkthroughs.'),
  theme('aurora', 'Aurora', F.rounded, [700, 500], false, 1.1, 1.05, [0.07, 0.12], true, 'center', 'float', 'Soft colour fields from the brand accent with rounded type.'),
  theme('split', 'Split', F.systemSans, [800, 500], false, 1.08, 1, [0.05, 0.1], false, 'left', 'full', 'A slanted accent panel beside the picture.'),
  theme('cinema', 'Cinema', F.systemSans, [800, 600], false, 1.06, 1.08, [0.06, 0.1], false, 'left', 'full', 'Full-bleed picture with a deep fade and the title bottom left.'),
  theme('poster', 'Poster', F.heavy, [900, 700], true, 0.96, 1.45, [0.06, 0.1], true, 'left', 'full', 'Huge stacked capitals with the last word in the accent.'),
  theme('glass', 'Glass', F.systemSans, [700, 500], false, 1.12, 0.95, [0.07, 0.12], false, 'center', 'full', 'A tinted glass panel floating over the picture.'),
  theme('pop', 'Pop', F.rounded, [800, 700], false, 1.08, 0.95, [0.07, 0.12], true, 'center', 'tilted', 'Playful tinted page, dot pattern and a tilted sticker title.'),
];

export const DEFAULT_TITLE_THEME: TitleThemeId = 'classic';
export const MAX_SUBTITLE_CHARS = 120;
/** How long new titles last. */
export const NEW_TITLE_CARD_MS = 3000;
export const NEW_LOWER_THIRD_MS = 4000;

export function is_title_theme(id: unknown): id is TitleThemeId {
  return typeof id === 'string' && (TITLE_THEME_IDS as readonly string[]).includes(id);
}

/** A theme by id; unknown ids give the classic theme. */
export function title_theme(id: unknown): TitleTheme {
  return TITLE_THEMES.find((entry) => entry.id === id) ?? TITLE_THEMES[0]!;
}

/** A title's default fade for an item d ms long. */
export function default_title_fade_ms(length_ms: number): number {
  return Math.round(Math.min(Math.max(150, 0.2 * length_ms), Math.max(0, length_ms - 50)));
}

const AUTO_DESCRIPTION =
  "Let Vantorix choose, as the editor's Auto does: set_thumbnail looks at the frame and the title (bright or busy pictures, long or short titles, code-like titles). upsert_text has no picture, so it decides from the title alone.";
const THEME_USAGE =
  'Pass an id as `theme` to upsert_text (with layout and subtitle) for a title card or lower third, and to set_thumbnail for the matching thumbnail. Use the same theme in both to keep them paired.';

/** The theme list as agents are told it. */
export function title_theme_list() {
  return {
    defaultTheme: DEFAULT_TITLE_THEME,
    layouts: [...TITLE_LAYOUTS] as TitleLayout[],
    maxSubtitleChars: MAX_SUBTITLE_CHARS,
    themes: TITLE_THEMES.map((entry) => ({
      id: entry.id,
      name: entry.name,
      description: entry.description,
      layouts: [...TITLE_LAYOUTS],
      pairsWithThumbnail: true,
      thumbnailStyle: entry.thumbnailFrame,
      coversVideo: entry.coversVideo,
      align: entry.align,
    })),
    auto: { id: 'auto', description: AUTO_DESCRIPTION },
    usage: THEME_USAGE,
  };
}
