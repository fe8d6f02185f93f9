import type {
  AnimationPhase,
  AnimationType,
  ItemAnimation,
  SlideDirection,
  TextFont,
  TextOverlay,
  TextPreset,
  TextStyle,
  TitleLayout,
  TitleTemplate,
  TitleThemeId,
} from './edit_state_types';
import { ANIMATION_TYPES, SLIDE_DIRECTIONS, TEXT_FONTS, TEXT_PRESETS, TITLE_LAYOUTS, TITLE_THEME_IDS } from './edit_state_types';
import {
  clamp,
  first_entries,
  is_colour,
  is_record,
  read_choice,
  read_colour,
  read_id,
  read_text,
  round_to,
  type JsonRecord,
} from './edit_values';
import { by_start_end_id, LIST_READ_LIMIT, read_timed } from './timed_normalize';

export const MAX_TEXT_OVERLAYS = 100;
export const MAX_TEXT_CHARS = 500;
export const MAX_SUBTITLE_CHARS = 120;

function read_phase(value: unknown, typewriter_as_fade: boolean): AnimationPhase | null {
  if (!is_record(value)) return null;
  const read = read_choice<AnimationType>(value.type, ANIMATION_TYPES);
  if (read === null) return null;
  const type = typewriter_as_fade && read === 'typewriter' ? 'fade' : read;
  const durationMs = Math.round(clamp(value.durationMs, 100, 5000, 500));
  if (type !== 'slide') return { type, durationMs };
  return { type, direction: read_choice<SlideDirection>(value.direction, SLIDE_DIRECTIONS) ?? 'up', durationMs };
}

/** An item's in and out animations; media items play a typewriter as a fade. */
export function normalize_animation(value: unknown, typewriter_as_fade = false): ItemAnimation | undefined {
  if (!is_record(value)) return undefined;
  const enter = read_phase(value.in, typewriter_as_fade);
  const leave = read_phase(value.out, typewriter_as_fade);
  if (enter === null && leave === null) return undefined;
  return { ...(enter !== null ? { in: enter } : {}), ...(leave !== null ? { out: leave } : {}) };
}

/** A text style with every member valid; none for anything that is not an object. */
export function normalize_text_style(value: unknown): TextStyle | undefined {
  if (!is_record(value)) return undefined;
  const preset = read_choice<TextPreset>(value.preset, TEXT_PRESETS);
  const font = read_choice<TextFont>(value.font, TEXT_FONTS) ?? 'sans';
  const weight = Math.round(clamp(value.weight, 300, 900, 600) / 100) * 100;
  const outlineWidth = round_to(clamp(value.outlineWidth, 0, 12, 2), 1);
  const hasOutline = is_colour(value.outlineColor) && outlineWidth > 0;
  return {
    ...(preset !== null ? { preset } : {}),
    font,
    weight,
    ...(hasOutline ? { outlineColor: read_colour(value.outlineColor, ''), outlineWidth } : {}),
    ...(value.shadow === true ? { shadow: true as const } : {}),
  };
}

/** A colour as "#" and six lower-case hex digits (short forms doubled, alpha dropped), or null. */
export function six_digit_colour(value: unknown): string | null {
  if (!is_colour(value)) return null;
  const digits = (value as string).trim().toLowerCase().slice(1);
  const six = digits.length <= 4 ? [...digits.slice(0, 3)].map((digit) => digit + digit).join('') : digits.slice(0, 6);
  return `#${six}`;
}

function normalize_template(value: unknown): TitleTemplate | undefined {
  if (!is_record(value) || typeof value.theme !== 'string') return undefined;
  const theme = read_choice<TitleThemeId>(value.theme, TITLE_THEME_IDS) ?? 'classic';
  const layout = read_choice<TitleLayout>(value.layout, TITLE_LAYOUTS) ?? 'card';
  const subtitle = read_text(value.subtitle, MAX_SUBTITLE_CHARS);
  const accent = six_digit_colour(value.accent);
  return {
    theme,
    layout,
    ...(subtitle !== null ? { subtitle } : {}),
    ...(accent !== null ? { accent } : {}),
  };
}

function normalize_text_overlay(entry: JsonRecord, id: string, duration: number): TextOverlay | null {
  const text = read_text(entry.text, MAX_TEXT_CHARS);
  if (text === null) return null;
  const times = read_timed(entry, duration);
  if (times === null) return null;
  const template = normalize_template(entry.template);
  const style = normalize_text_style(entry.style);
  const animation = normalize_animation(entry.animation);
  return {
    id,
    text,
    ...times,
    x: clamp(entry.x, 0, 1, 0.5),
    y: clamp(entry.y, 0, 1, 0.82),
    fontSize: clamp(entry.fontSize, 10, 160, 32),
    color: read_colour(entry.color, '#ffffff'),
    background: read_colour(entry.background, '#0f172acc', true),
    ...(template !== undefined ? { template } : {}),
    ...(style !== undefined ? { style } : {}),
    ...(animation !== undefined ? { animation } : {}),
  };
}

/** Text overlays: the first of each id, sorted by start, end and id, at most 100. */
export function normalize_text_overlays(value: unknown, duration: number): TextOverlay[] {
  const seen = new Set<string>();
  const items: TextOverlay[] = [];
  for (const entry of first_entries(value, LIST_READ_LIMIT)) {
    if (!is_record(entry)) continue;
    const id = read_id(entry.id);
    if (id === null || seen.has(id)) continue;
    const item = normalize_text_overlay(entry, id, duration);
    if (item === null) continue;
    seen.add(id);
    items.push(item);
  }
  items.sort(by_start_end_id);
  return items.length <= MAX_TEXT_OVERLAYS ? items : items.slice(0, MAX_TEXT_OVERLAYS);
}
