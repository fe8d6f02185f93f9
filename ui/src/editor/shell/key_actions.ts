import { delete_selection, nudge_range } from '../actions/item_edits';
import type { OverlayGroup } from '../../edit_model/state/edit_state_types';
import { edited_to_source_ms, type EditTimelineMap, source_to_edited_ms } from '../../edit_model/tracks/edit_timeline';
import { add_overlay_track, free_track_id, item_track_locked, move_item, neighbour_track, TrackOpError, track_of_item } from '../../edit_model/tracks/overlay_tracks';
import { nudge_playhead_ms } from '../preview/playback_rules';
import type { EditorDocument, Selection } from './editor_document';

export const LOCKED_ITEM = "This item's track is locked. Unlock the track to change it.";

const OVERLAY_KINDS: ReadonlySet<string> = new Set(['text', 'object', 'click', 'key']);

export function overlay_ref(selection: Selection | null): { group: OverlayGroup; id: string } | null {
  return selection !== null && OVERLAY_KINDS.has(selection.kind) ? { group: selection.kind as OverlayGroup, id: selection.id } : null;
}

/** The playhead moved by the arrow keys: `deltaMs` of edited time, skipping cuts in the direction of travel. */
export function stepped_playhead(map: EditTimelineMap, t: number, deltaMs: number): number {
  return nudge_playhead_ms(map, t, deltaMs, (value) => source_to_edited_ms(map, value), (value, direction) => edited_to_source_ms(map, value, direction));
}

/** The selection deleted, unless its track is locked. */
export function delete_selected(document: EditorDocument, selection: Selection): EditorDocument | TrackOpError {
  const ref = overlay_ref(selection);
  if (ref !== null && item_track_locked(document.editState, ref)) return new TrackOpError(LOCKED_ITEM);
  return delete_selection(document, selection);
}

/** The selected overlay item on the track above or below, with a new track at the edge when there is none. */
export function moved_to_neighbour(document: EditorDocument, selection: Selection, direction: 'up' | 'down'): EditorDocument | TrackOpError {
  const ref = overlay_ref(selection);
  if (ref === null) return document;
  const state = document.editState;
  const item = item_of(state, ref);
  if (item === null) return document;
  let target = neighbour_track(state, ref, direction);
  let withTrack = state;
  if (target === null) {
    const id = free_track_id(state, 'overlay');
    const added = add_overlay_track(state, { id, ...(direction === 'down' ? { index: 0 } : {}) });
    if (added instanceof TrackOpError) return added;
    withTrack = added;
    target = id;
  }
  const moved = move_item(withTrack, ref, item, target);
  return moved instanceof TrackOpError ? moved : { ...document, editState: moved.state };
}

/** The selected overlay item nudged by `deltaMs`, kept within the recording. */
export function nudged(document: EditorDocument, selection: Selection, deltaMs: number, durationMs: number): EditorDocument | TrackOpError {
  const ref = overlay_ref(selection);
  if (ref === null) return document;
  const item = item_of(document.editState, ref);
  if (item === null) return document;
  const moved = move_item(document.editState, ref, nudge_range(item, deltaMs, durationMs), track_of_item(document.editState, ref));
  return moved instanceof TrackOpError ? moved : { ...document, editState: moved.state };
}

function item_of(state: EditorDocument['editState'], ref: { group: OverlayGroup; id: string }) {
  const list = ref.group === 'text' ? state.textOverlays : ref.group === 'object' ? state.objects : ref.group === 'click' ? state.interactions.clicks : state.interactions.keys;
  return list.find((item) => item.id === ref.id) ?? null;
}
