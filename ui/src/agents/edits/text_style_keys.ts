// The text style keys of the timeline tools (preset, font, weight, outline, shadow, size, colours)
// and the entrance and exit animations that text and media items share.
import { TEXT_PRESET_LOOKS } from '../../edit_model/look/text_presets';
import type { AnimationPhase, ItemAnimation, TextFont, TextOverlay, TextPreset, TextStyle } from '../../edit_model/state/edit_state_types';
import { SLIDE_DIRECTIONS, TEXT_FONTS, TEXT_PRESETS } from '../../edit_model/state/edit_state_types';
import { is_record } from '../../edit_model/state/edit_values';
import { read_choice, read_colour, read_flag, read_number, type OperationInput } from './edit_arguments';
import { McpEditError } from './edit_error';

export const TEXT_ANIMATION_TYPES = ['none', 'fade', 'slide', 'pop', 'typewriter'] as const;
export const MEDIA_ANIMATION_TYPES = ['none', 'fade', 'slide', 'pop'] as const;
const BASE_STYLE: TextStyle = { font: 'sans', weight: 600 };

export interface TextLookFields {
  readonly fontSize: number;
  readonly color: string;
  readonly background: string;
  readonly style?: TextStyle;
}

function custom_style(input: OperationInput, start: TextStyle | undefined): TextStyle | undefined {
  const font = read_choice<TextFont>(input, 'font', TEXT_FONTS);
  const weight = read_number(input, 'weight', { min: 300, max: 900 });
  const outlineColor = read_colour(input, 'outlineColor', true);
  const outlineWidth = read_number(input, 'outlineWidth', { min: 0, max: 12 });
  const shadow = read_flag(input, 'shadow');
  if (font === undefined && weight === undefined && outlineColor === undefined && outlineWidth === undefined && shadow === undefined) return start;
  const { preset: _mark, outlineColor: oldColour, outlineWidth: oldWidth, shadow: oldShadow, ...base } = start ?? BASE_STYLE;
  const colour = outlineColor ?? oldColour;
  const outlined = colour !== undefined && colour !== 'transparent';
  return {
    ...base,
    ...(font !== undefined ? { font } : {}),
    ...(weight !== undefined ? { weight: Math.round(weight / 100) * 100 } : {}),
    ...(outlined ? { outlineColor: colour, outlineWidth: outlineWidth ?? oldWidth ?? 2 } : {}),
    ...((shadow ?? oldShadow === true) ? { shadow: true as const } : {}),
  };
}

/** A text's size, colours and style from the style keys, over a preset, then the item's own. */
export function text_look_fields(input: OperationInput, item: TextLookFields | null): TextLookFields {
  const preset = read_choice<TextPreset>(input, 'preset', TEXT_PRESETS);
  const from = preset !== undefined ? TEXT_PRESET_LOOKS[preset] : null;
  const style = custom_style(input, from?.style ?? item?.style);
  return {
    fontSize: read_number(input, 'fontSize', { min: 10, max: 160 }) ?? from?.fontSize ?? item?.fontSize ?? 42,
    color: read_colour(input, 'color') ?? from?.color ?? item?.color ?? '#ffffff',
    background: read_colour(input, 'background', true) ?? from?.background ?? item?.background ?? '#111827cc',
    ...(style !== undefined ? { style } : {}),
  };
}

function read_phase(input: OperationInput, key: string, types: readonly string[]): AnimationPhase | null | undefined {
  const value = input[key];
  if (value === undefined || value === null) return undefined;
  if (!is_record(value)) throw new McpEditError(`${key} must be an object such as {"type":"fade","durationMs":500}`);
  const type = value.type;
  if (typeof type !== 'string' || !types.includes(type)) throw new McpEditError(`${key}.type must be one of: ${types.join(', ')}`);
  if (type === 'none') return null;
  const durationMs = read_number(value, 'durationMs', { min: 100, max: 5000 }) ?? 500;
  if (type !== 'slide') return { type: type as AnimationPhase['type'], durationMs: Math.round(durationMs) };
  const direction = read_choice(value, 'direction', SLIDE_DIRECTIONS) ?? 'up';
  return { type: 'slide', direction, durationMs: Math.round(durationMs) };
}

/** An item's animation with `animationIn` and `animationOut` laid over it; "none" removes a phase. */
export function read_animation(input: OperationInput, current: ItemAnimation | undefined, types: readonly string[]): ItemAnimation | undefined {
  const enter = read_phase(input, 'animationIn', types);
  const leave = read_phase(input, 'animationOut', types);
  const next = {
    ...(enter === undefined ? (current?.in !== undefined ? { in: current.in } : {}) : enter !== null ? { in: enter } : {}),
    ...(leave === undefined ? (current?.out !== undefined ? { out: current.out } : {}) : leave !== null ? { out: leave } : {}),
  };
  return next.in === undefined && next.out === undefined ? undefined : next;
}

/** A text item with its look and animation changed by the style keys. */
export function restyled_text(item: TextOverlay, input: OperationInput): TextOverlay {
  const { style: _style, animation: _animation, ...rest } = item;
  const look = text_look_fields(input, item);
  const animation = read_animation(input, item.animation, TEXT_ANIMATION_TYPES);
  return { ...rest, ...look, ...(animation !== undefined ? { animation } : {}) };
}
