// The counts the normaliser would silently cut short, refused before they are reached so that
// nothing an agent adds is dropped on the way to the save.
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import { OVERLAY_GROUPS } from '../../edit_model/state/edit_state_types';
import { MAX_OBJECTS, MAX_VIDEO_OBJECTS } from '../../edit_model/state/object_normalize';
import { MAX_TEXT_OVERLAYS } from '../../edit_model/state/text_overlay_normalize';
import { MAX_CUTS, MAX_LAYOUT_SEGMENTS } from '../../edit_model/state/timed_normalize';
import { check_track_limits } from '../../edit_model/tracks/track_limits';
import { McpEditError } from './edit_error';

const LIMITS: readonly { readonly count: (state: WorkingEditState) => number; readonly max: number; readonly message: string }[] = [
  { count: (state) => state.cuts.length, max: MAX_CUTS, message: `A video can have up to ${MAX_CUTS} cuts. Remove some and try again.` },
  { count: (state) => state.textOverlays.length, max: MAX_TEXT_OVERLAYS, message: `A video can have up to ${MAX_TEXT_OVERLAYS} text items. Remove some and try again.` },
  { count: (state) => state.objects.length, max: MAX_OBJECTS, message: `A video can have up to ${MAX_OBJECTS} objects, stickers and media overlays. Remove some and try again.` },
  {
    count: (state) => state.objects.filter((object) => object.kind === 'video').length,
    max: MAX_VIDEO_OBJECTS,
    message: `A video can have up to ${MAX_VIDEO_OBJECTS} video overlays. Remove one and try again.`,
  },
  {
    count: (state) => (state.layoutSegments ?? []).length,
    max: MAX_LAYOUT_SEGMENTS,
    message: `A video can have up to ${MAX_LAYOUT_SEGMENTS} layout segments. Remove some and try again.`,
  },
];

/** Tracks and items of a working state, counted without building its stored form. */
function rough_track_counts(state: WorkingEditState): readonly number[] {
  const tracks = state.timeline?.tracks ?? [];
  const overlays = state.timeline === undefined ? OVERLAY_GROUPS.length : tracks.filter((track) => track.type === 'overlay').length;
  const audio = tracks.filter((track) => track.type === 'audio');
  const items = state.textOverlays.length + state.objects.length + state.interactions.clicks.length + state.interactions.keys.length;
  return [overlays, audio.length, items + audio.reduce((sum, track) => sum + track.items.length, 0)];
}

/** Refuses a state that holds more than the edit can keep, unless the count did not grow. */
export function check_edit_limits(next: WorkingEditState, previous: WorkingEditState): void {
  for (const limit of LIMITS) {
    const count = limit.count(next);
    if (count > limit.max && count > limit.count(previous)) throw new McpEditError(limit.message);
  }
  // The exact count needs the stored form, which costs far more than an operation: only when something grew.
  const before = rough_track_counts(previous);
  if (!rough_track_counts(next).some((count, index) => count > (before[index] as number))) return;
  const tracks = check_track_limits(next, previous);
  if (tracks !== null) throw new McpEditError(tracks);
}
