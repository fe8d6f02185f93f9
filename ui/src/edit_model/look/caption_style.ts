// The caption style record a caption track or a version stores. The drawing fills in what is left
// out; this reader keeps only what was set, so that a style read again is the same style.
import type { TextFont } from '../state/edit_state_types';
import { TEXT_FONTS } from '../state/edit_state_types';
import { clamp, is_finite_number, is_record, read_choice, round_to } from '../state/edit_values';

export const CAPTION_STYLE_PRESETS = ['minimal', 'karaoke', 'pop', 'lower_third', 'highlight', 'bounce', 'boxed'] as const;
export type CaptionStylePreset = (typeof CAPTION_STYLE_PRESETS)[number];
/** The presets that draw captions word by word. */
export const ANIMATED_CAPTION_PRESETS = ['highlight', 'pop', 'karaoke', 'bounce', 'boxed', 'minimal'] as const;
export type AnimatedCaptionPreset = (typeof ANIMATED_CAPTION_PRESETS)[number];
export const CAPTION_POSITIONS = ['top', 'middle', 'bottom'] as const;
export type CaptionPosition = (typeof CAPTION_POSITIONS)[number];

export interface CaptionStyle {
  readonly preset: CaptionStylePreset;
  readonly position: CaptionPosition;
  readonly textColor: string;
  readonly highlightColor: string;
  readonly backgroundColor: string;
  readonly fontScale: number;
  readonly burnIn: boolean;
  readonly animated?: true;
  readonly lines?: number;
  readonly wordsPerLine?: number;
  readonly font?: TextFont;
  readonly weight?: number;
  readonly outlineColor?: string;
  readonly outlineWidth?: number;
  readonly shadow?: true;
  readonly safeArea?: false;
}

const STYLE_COLOUR = /^#(?:[0-9a-f]{6}|[0-9a-f]{8})$/;

/** A caption colour: "#" and 6 or 8 hex digits, or "transparent", in lower case; else null. */
export function read_caption_colour(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const colour = value.trim().toLowerCase();
  return STYLE_COLOUR.test(colour) || colour === 'transparent' ? colour : null;
}

function whole_in(value: unknown, min: number, max: number): number | undefined {
  return is_finite_number(value) ? Math.min(max, Math.max(min, Math.round(value))) : undefined;
}

/** Any value as a caption style: every required member valid, optional ones only when set and valid. */
export function normalize_caption_style(value: unknown): CaptionStyle {
  const raw = is_record(value) ? value : {};
  const lines = whole_in(raw.lines, 1, 3);
  const wordsPerLine = whole_in(raw.wordsPerLine, 1, 8);
  const font = read_choice<TextFont>(raw.font, TEXT_FONTS);
  const weight = is_finite_number(raw.weight) ? Math.round(Math.min(900, Math.max(400, raw.weight)) / 100) * 100 : undefined;
  const outlineColor = read_caption_colour(raw.outlineColor);
  const outlineWidth = is_finite_number(raw.outlineWidth) ? round_to(Math.min(12, Math.max(0, raw.outlineWidth)), 1) : 0;
  const outlined = outlineColor !== null && outlineColor !== 'transparent' && outlineWidth > 0;
  return {
    preset: read_choice<CaptionStylePreset>(raw.preset, CAPTION_STYLE_PRESETS) ?? 'minimal',
    position: read_choice<CaptionPosition>(raw.position, CAPTION_POSITIONS) ?? 'bottom',
    textColor: read_caption_colour(raw.textColor) ?? '#ffffff',
    highlightColor: read_caption_colour(raw.highlightColor) ?? '#facc15',
    backgroundColor: read_caption_colour(raw.backgroundColor) ?? '#0f172acc',
    fontScale: clamp(raw.fontScale, 0.5, 2, 1),
    burnIn: raw.burnIn === true,
    ...(raw.animated === true ? { animated: true as const } : {}),
    ...(lines !== undefined ? { lines } : {}),
    ...(wordsPerLine !== undefined ? { wordsPerLine } : {}),
    ...(font !== null ? { font } : {}),
    ...(weight !== undefined ? { weight } : {}),
    ...(outlined ? { outlineColor, outlineWidth } : {}),
    ...(raw.shadow === true ? { shadow: true as const } : {}),
    ...(raw.safeArea === false ? { safeArea: false as const } : {}),
  };
}
