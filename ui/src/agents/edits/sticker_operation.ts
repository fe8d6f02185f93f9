// Stickers: a vector design drawn as an object, or up to eight emoji drawn as text.
import { is_emoji_sticker } from '../../edit_model/overlays/emoji_sticker';
import { MOTION_IDS, MOTIONS, type MotionId } from '../../edit_model/overlays/motions';
import { emoji_text, sticker_object } from '../../edit_model/overlays/sticker_items';
import type { ItemAnimation, StickerId } from '../../edit_model/state/edit_state_types';
import { STICKER_IDS } from '../../edit_model/state/edit_state_types';
import { range_text, read_choice, read_colour, read_fraction, read_item_id, read_number, read_range, type OperationInput } from './edit_arguments';
import { McpEditError } from './edit_error';
import { with_state, type EditOperation } from './edit_operation';
import { add_placed } from './item_operations';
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

  const look = { id, range, x: read_fraction(input, 'x'), y: read_fraction(input, 'y'), size, colour, rotation, animation };
  if (design !== undefined) {
    const placed = add_placed(edit, { group: 'object', id }, sticker_object(state, design, look), trackId);
    return { project: with_state(edit, placed.state), summary: `Added the ${design} sticker ${range_text(range)}${placed.text}`, id };
  }
  const placed = add_placed(edit, { group: 'text', id }, emoji_text(emoji as string, look), trackId);
  return { project: with_state(edit, placed.state), summary: `Added ${emoji} sticker ${range_text(range)}${placed.text}`, id };
};

export const STICKER_OPERATIONS = { timeline_add_sticker } as const;
