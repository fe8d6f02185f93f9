// Where agents' timeline items go: on a given track, or the topmost unlocked one with room, with a
// new track made when the aimed-at one is taken; and the words summaries use for it.
import { default_layout_tracks } from '../../edit_model/state/default_tracks';
import type { OverlayGroup, TimeRange, WorkingEditState } from '../../edit_model/state/edit_state_types';
import { OBJECT_KINDS } from '../../edit_model/state/edit_state_types';
import { AGENT_PLACEMENT, list_overlay_tracks, lockedMessage, place_item, track_of_item, type ItemRef } from '../../edit_model/tracks/overlay_tracks';
import { check_range, read_time, type OperationInput } from './edit_arguments';
import { McpEditError, unwrap } from './edit_error';

const TRACK_ID = /^[A-Za-z0-9_-]{1,80}$/;
export const ITEM_KINDS = ['text', 'object', 'click', 'key', ...OBJECT_KINDS] as const;

/** A trackId argument: at most 80 letters, digits, "-" and "_". */
export function read_track_id(input: OperationInput, key = 'trackId'): string | undefined {
  const value = input[key];
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'string' || !TRACK_ID.test(value)) throw new McpEditError('trackId may use letters, numbers, - and _');
  return value;
}

/** The item a `kind` and `id` address. */
export function read_item_ref(input: OperationInput): ItemRef {
  const kind = input.kind;
  if (typeof kind !== 'string' || !(ITEM_KINDS as readonly string[]).includes(kind)) throw new McpEditError(`kind is required (${ITEM_KINDS.join(', ')})`);
  const id = input.id;
  if (typeof id !== 'string' || id.trim() === '') throw new McpEditError('id is required');
  const group: OverlayGroup = kind === 'text' || kind === 'click' || kind === 'key' ? kind : 'object';
  return { group, id };
}

export function track_view(state: WorkingEditState, id: string) {
  const view = list_overlay_tracks(state).find((track) => track.id === id);
  if (view === undefined) throw new McpEditError(AGENT_PLACEMENT.unknownTrack(id));
  return view;
}

/** Refuses a change to an item whose track is locked. */
export function check_unlocked(state: WorkingEditState, ref: ItemRef): void {
  const id = track_of_item(state, ref);
  const track = (state.timeline?.tracks ?? default_layout_tracks()).find((entry) => entry.type === 'overlay' && entry.id === id);
  if (track?.type === 'overlay' && track.locked) throw new McpEditError(lockedMessage(track.name));
}

export interface Placed {
  readonly state: WorkingEditState;
  /** " on "{name}" ({id})", or the same on a new track when the aimed-at one was taken. */
  readonly text: string;
  readonly madeTrack: boolean;
}

/** Puts an item (already in its list) on `trackId`, else on the topmost unlocked track with room. */
export function place(state: WorkingEditState, ref: ItemRef, range: TimeRange, trackId: string | undefined): Placed {
  if (trackId !== undefined) track_view(state, trackId);
  const placed = unwrap(place_item(state, ref, range, trackId !== undefined ? { trackId } : 'topmost-free', AGENT_PLACEMENT));
  const onId = track_of_item(placed, ref);
  const view = track_view(placed, onId);
  const madeTrack = trackId !== undefined && onId !== trackId;
  const text = madeTrack
    ? ` on a new track "${view.name}" (${view.id}) because the aimed-at track was taken there`
    : ` on "${view.name}" (${view.id})`;
  return { state: placed, text, madeTrack };
}

/**
 * The new range of an item being moved or retimed: a start alone keeps its length; the end must
 * come after the start, inside the recording, at least 100 ms on.
 */
export function moved_range(input: OperationInput, current: TimeRange, durationMs: number): TimeRange | null {
  const start = read_time(input, 'startMs');
  const end = read_time(input, 'endMs');
  if (start === undefined && end === undefined) return null;
  const startMs = start ?? current.startMs;
  const endMs = end ?? (start !== undefined ? start + (current.endMs - current.startMs) : current.endMs);
  if (endMs <= startMs) throw new McpEditError('endMs must be after startMs');
  check_range(startMs, endMs, durationMs);
  return { startMs, endMs };
}
