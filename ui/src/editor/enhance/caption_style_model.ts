// How the caption style controls change a style: every change goes through the stored style's
// reader, so what the controls show is what is saved.
import { ANIMATED_CAPTION_PRESETS, type AnimatedCaptionPreset, type CaptionStyle, type CaptionStylePreset, normalize_caption_style } from '../../edit_model/look/caption_style';
import { format_caption_style } from '../../edit_model/look/format_presets';

/** The plain (not word-by-word) animations, with the names the controls show. */
export const PLAIN_ANIMATIONS: readonly { readonly value: CaptionStylePreset; readonly label: string }[] = [
  { value: 'minimal', label: 'Minimal' },
  { value: 'karaoke', label: 'Karaoke' },
  { value: 'pop', label: 'Pop' },
  { value: 'lower_third', label: 'Lower third' },
];
export const CAPTION_POSITION_LABELS = { top: 'Top', middle: 'Middle', bottom: 'Bottom' } as const;
export const CAPTION_BAND = '#0f172acc';
const OUTLINE_WIDTH = 3;

export function restyled(style: CaptionStyle, patch: Partial<Record<keyof CaptionStyle, unknown>>): CaptionStyle {
  return normalize_caption_style({ ...style, ...patch });
}

const is_look = (preset: string): preset is AnimatedCaptionPreset => (ANIMATED_CAPTION_PRESETS as readonly string[]).includes(preset);

/**
 * The style switched to word-by-word captions, with the animated look's defaults and the current
 * preset as its look where it is one; or back to plain captions, whose animation is one of the
 * four plain ones.
 */
export function with_word_by_word(style: CaptionStyle, on: boolean): CaptionStyle {
  if (on) return style.animated === true ? style : format_caption_style(is_look(style.preset) ? style.preset : 'highlight', style);
  const { animated: _animated, ...plain } = style;
  const preset = PLAIN_ANIMATIONS.some((one) => one.value === style.preset) ? style.preset : 'minimal';
  return normalize_caption_style({ ...plain, preset });
}

/** A new outline colour; an outline that had no width gets the usual one. */
export function with_outline_colour(style: CaptionStyle, colour: string): CaptionStyle {
  return restyled(style, { outlineColor: colour, outlineWidth: style.outlineWidth ?? OUTLINE_WIDTH });
}

/** The band behind the words: the dark band, or none. */
export function with_band(style: CaptionStyle, on: boolean): CaptionStyle {
  return restyled(style, { backgroundColor: on ? CAPTION_BAND : 'transparent' });
}
