// Stickers: a vector design drawn as an object, or up to eight emoji drawn as text.
import { aspect_ratio } from '../../edit_model/look/output_aspect';
import { is_emoji_sticker } from '../../edit_model/overlays/emoji_sticker';
import { MOTION_IDS, MOTIONS, type MotionId } from '../../edit_model/overlays/motions';
import { sticker_height, STICKERS } from '../../edit_model/overlays/stickers';
import type { ItemAnimation, OverlayObject, StickerId, TextOverlay } from '../../edit_model/state/edit_state_types';
import { STICKER_IDS } from '../../edit_model/state/edit_state_types';
import { round_to } from '../../edit_model/state/edit_values';
import { range_text, read_choice, read_colour, read_fraction, read_item_id, read_number, read_range, type OperationInput } from './edit_arguments';
import { McpEditError } from './edit_error';
import { with_state, type EditOperation } from './edit_operation';
import { add_placed } from './item_operations';
import { top_z_index } from './object_operations';
import { read_animation, TEXT_ANIMATION_TYPES } from './text_style_keys';
import { read_track_id } from './track_placement';

const EMOJI_RULE = 'emoji must be one to eight emoji, such as 🔥 or 👉';

/** The animation of a new item: a motion's, else the animation keys. */
export function motion_or_animation(input: OperationInput): ItemAnimation | undefined {
  const motion = read_choice<MotionId>(input, 'motion', MOTION_IDS);
  return motion !== undefined ? MOTIONS[motion].animation : read_animation(input, undefined, TEXT_ANIMATION_TYPES);
}

function read_emoji(input: OperationInput): string | undefined {
  const value = input.emoji;
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'string' || Array.from(value).length > 32 || !is_emoji_sticker(value)) throw new McpEditError(EMOJI_RULE);
  return value.trim();
}

const timeline_add_sticker: EditOperation = (edit, input, context) => {
  const design = read_choice<StickerId>(input, 'sticker', STICKER_IDS);
  const emoji = read_emoji(input);
  if ((design === undefined) === (emoji === undefined)) throw new McpEditError('Pass sticker (one of the designs) or emoji, not both.');
  const state = edit.editState;
  const id = read_item_id(input) ?? context.makeId('sticker');
  if (state.textOverlays.some((item) => item.id === id) || state.objects.some((object) => object.id === id)) {
    throw new McpEditError(`An item with id "${id}" already exists; use timeline_update_item`);
  }
  const range = read_range(input, context.durationMs);
  const size = read_number(input, 'size', { min: 0.03, max: 0.9 });
  const colour = read_colour(input, 'color');
  const rotation = read_number(input, 'rotation', { min: -360, max: 360 }) ?? 0;
  const animation = motion_or_animation(input);
  const trackId = read_track_id(input);
  const animated = animation !== undefined ? { animation } : {};

  if (design !== undefined) {
    const look = STICKERS[design];
    const width = Math.min(0.9, Math.max(0.03, size ?? look.width));
    const object: OverlayObject = {
      id,
      kind: 'sticker',
      sticker: design,
      ...range,
      x: read_fraction(input, 'x') ?? 0.72,
      y: read_fraction(input, 'y') ?? 0.3,
      width,
      height: round_to(sticker_height(design, width, aspect_ratio(state.outputAspect)), 4),
      rotation,
      opacity: 1,
      zIndex: top_z_index(state.objects),
      fill: colour ?? look.fill,
      stroke: 'transparent',
      strokeWidth: 0,
      textColor: look.textColor,
      ...animated,
    };
    const placed = add_placed(edit, { group: 'object', id }, object, trackId);
    return { project: with_state(edit, placed.state), summary: `Added the ${design} sticker ${range_text(range)}${placed.text}`, id };
  }

  const scale = size !== undefined ? Math.min(2, Math.max(0.3, size / 0.12)) : 1;
  const text: TextOverlay = {
    id,
    ...range,
    text: emoji as string,
    x: read_fraction(input, 'x') ?? 0.75,
    y: read_fraction(input, 'y') ?? 0.3,
    fontSize: Math.round(Math.min(160, 120 * scale)),
    color: '#ffffff',
    background: 'transparent',
    style: { font: 'sans', weight: 400 },
    ...animated,
  };
  const placed = add_placed(edit, { group: 'text', id }, text, trackId);
  return { project: with_state(edit, placed.state), summary: `Added ${emoji} sticker ${range_text(range)}${placed.text}`, id };
};

export const STICKER_OPERATIONS = { timeline_add_sticker } as const;
