// Items on the overlay tracks: text layers added, and any item changed, moved or deleted.
import type { TextOverlay, TimeRange } from '../../edit_model/state/edit_state_types';
import { delete_item, find_item, track_of_item, with_item, type ItemRef, type OverlayItem } from '../../edit_model/tracks/overlay_tracks';
import { range_text, read_colour, read_fraction, read_item_id, read_number, read_range, read_text, type OperationInput } from './edit_arguments';
import { McpEditError } from './edit_error';
import { with_state, type EditContext, type EditOperation, type WorkingEdit } from './edit_operation';
import { text_head } from './text_operations';
import { read_animation, restyled_text, TEXT_ANIMATION_TYPES, text_look_fields } from './text_style_keys';
import { check_unlocked, moved_range, place, read_item_ref, read_track_id, type Placed } from './track_placement';

/** A new item appended to its list and placed; the summary's placement text comes with it. */
export function add_placed(edit: WorkingEdit, ref: ItemRef, item: OverlayItem, trackId: string | undefined): Placed {
  const state = edit.editState;
  const added =
    ref.group === 'text'
      ? { ...state, textOverlays: [...state.textOverlays, item as TextOverlay] }
      : ref.group === 'object'
        ? { ...state, objects: [...state.objects, item as (typeof state.objects)[number]] }
        : state;
  return place(added, ref, item, trackId);
}

/** The referenced item, or the sentence that it is not there. */
export function existing_item(edit: WorkingEdit, ref: ItemRef): OverlayItem {
  const item = find_item(edit.editState, ref);
  if (item === undefined) throw new McpEditError(`No ${ref.group} item with id "${ref.id}"`);
  return item;
}

/** An item moved to a new range and/or track by the overlap rule; null when neither changes. */
export function moved(edit: WorkingEdit, ref: ItemRef, item: OverlayItem, input: OperationInput, context: EditContext): Placed | null {
  const range = moved_range(input, item, context.durationMs);
  const trackId = read_track_id(input);
  if (range === null && trackId === undefined) return null;
  check_unlocked(edit.editState, ref);
  const to: TimeRange = range ?? item;
  const retimed = with_item(edit.editState, ref, { ...item, ...to });
  return place(retimed, ref, to, trackId ?? track_of_item(edit.editState, ref));
}

const timeline_add_text: EditOperation = (edit, input, context) => {
  const text = read_text(input, 'text');
  if (text === undefined) throw new McpEditError('text is required');
  const id = read_item_id(input) ?? context.makeId('text');
  if (edit.editState.textOverlays.some((item) => item.id === id)) {
    throw new McpEditError(`A text item with id "${id}" already exists; use timeline_update_item`);
  }
  const trackId = read_track_id(input);
  const range = read_range(input, context.durationMs);
  const animation = read_animation(input, undefined, TEXT_ANIMATION_TYPES);
  const item: TextOverlay = {
    id,
    ...range,
    text,
    x: read_fraction(input, 'x') ?? 0.5,
    y: read_fraction(input, 'y') ?? 0.18,
    ...text_look_fields(input, null),
    ...(animation !== undefined ? { animation } : {}),
  };
  const placed = add_placed(edit, { group: 'text', id }, item, trackId);
  return { project: with_state(edit, placed.state), summary: `Added text "${text_head(text)}" ${range_text(range)}${placed.text}`, id };
};

function changed_fields(item: OverlayItem, ref: ItemRef, input: OperationInput): OverlayItem {
  const x = read_fraction(input, 'x') ?? item.x;
  const y = read_fraction(input, 'y') ?? item.y;
  if (ref.group === 'text') {
    const text = item as TextOverlay;
    return restyled_text({ ...text, text: read_text(input, 'text') ?? text.text, x, y }, input);
  }
  if (ref.group === 'key') return { ...item, x, y, label: read_text(input, 'label', 80) ?? (item as { label: string }).label };
  if (ref.group === 'click') {
    const click = item as { color: string; size: number };
    return { ...item, x, y, color: read_colour(input, 'color') ?? click.color, size: read_number(input, 'size', { min: 4, max: 240 }) ?? click.size };
  }
  return { ...item, x, y };
}

const timeline_update_item: EditOperation = (edit, input, context) => {
  const ref = read_item_ref(input);
  const item = existing_item(edit, ref);
  check_unlocked(edit.editState, ref);
  const changed = changed_fields(item, ref, input);
  const updated = with_state(edit, with_item(edit.editState, ref, changed));
  const placed = moved(updated, ref, changed, input, context);
  const state = placed?.state ?? updated.editState;
  return { project: with_state(edit, state), summary: `Updated ${ref.group} ${ref.id}${placed?.madeTrack === true ? placed.text : ''}`, id: ref.id };
};

const timeline_move_item: EditOperation = (edit, input, context) => {
  const ref = read_item_ref(input);
  const item = existing_item(edit, ref);
  const placed = moved(edit, ref, item, input, context);
  if (placed === null) throw new McpEditError('Pass trackId, startMs or endMs');
  const after = find_item(placed.state, ref) ?? item;
  return { project: with_state(edit, placed.state), summary: `Moved ${ref.group} ${ref.id} to ${range_text(after)}${placed.text}`, id: ref.id };
};

const timeline_delete_item: EditOperation = (edit, input) => {
  const ref = read_item_ref(input);
  existing_item(edit, ref);
  check_unlocked(edit.editState, ref);
  return { project: with_state(edit, delete_item(edit.editState, ref)), summary: `Deleted ${ref.group} ${ref.id}` };
};

export const ITEM_OPERATIONS = { timeline_add_text, timeline_update_item, timeline_move_item, timeline_delete_item } as const;
