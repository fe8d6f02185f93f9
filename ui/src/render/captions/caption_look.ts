import { TEXT_FONTS, type TextFont } from '../../edit_model/state/edit_state_types';
import { clamp, is_finite_number, is_record, read_choice } from '../../edit_model/state/edit_values';
import { read_caption_colour } from '../../edit_model/look/caption_style';
import { CAPTION_PRESETS, type CaptionLook, type CaptionPreset } from './caption_types';

function colour(value: unknown, fallback: string): string {
  return read_caption_colour(value) ?? fallback;
}

function whole(value: unknown, min: number, max: number, fallback: number): number {
  return is_finite_number(value) ? Math.min(max, Math.max(min, Math.round(value))) : fallback;
}

/** A caption style as the looks draw it: every member present, valid and within its range. */
export function caption_look(style: unknown): CaptionLook {
  const raw = is_record(style) ? style : {};
  const outlineColor = colour(raw.outlineColor, 'transparent');
  const outlineWidth = is_finite_number(raw.outlineWidth) ? Math.round(Math.min(12, Math.max(0, raw.outlineWidth)) * 10) / 10 : 0;
  const hasOutline = outlineColor !== 'transparent' && outlineWidth > 0;
  return {
    preset: read_choice<CaptionPreset>(raw.preset, CAPTION_PRESETS) ?? 'minimal',
    position: raw.position === 'top' || raw.position === 'middle' ? raw.position : 'bottom',
    textColor: colour(raw.textColor, '#ffffff'),
    highlightColor: colour(raw.highlightColor, '#facc15'),
    backgroundColor: colour(raw.backgroundColor, '#0f172acc'),
    fontScale: clamp(raw.fontScale, 0.5, 2, 1),
    font: read_choice<TextFont>(raw.font, TEXT_FONTS) ?? 'sans',
    weight: is_finite_number(raw.weight) ? Math.round(Math.min(900, Math.max(400, raw.weight)) / 100) * 100 : 800,
    ...(hasOutline ? { outlineColor, outlineWidth } : {}),
    shadow: raw.shadow === true,
    safeArea: raw.safeArea !== false,
    lines: whole(raw.lines, 1, 3, 2),
    wordsPerLine: whole(raw.wordsPerLine, 1, 8, 4),
  };
}
