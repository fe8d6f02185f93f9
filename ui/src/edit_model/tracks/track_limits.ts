import type { WorkingEditState } from '../state/edit_state_types';
import type { JsonRecord } from '../state/edit_values';
import { is_record } from '../state/edit_values';
import { MAX_TRACK_NAME_CHARS } from '../state/default_tracks';
import { MAX_AUDIO_TRACKS, MAX_OVERLAY_TRACKS, MAX_TIMELINE_ITEMS } from '../state/timeline_normalize';
import { to_track_form } from './track_form';
import { is_track_form, type TrackFormState } from './track_form_of';

export const TRACK_LIMITS = { overlayTracks: MAX_OVERLAY_TRACKS, audioTracks: MAX_AUDIO_TRACKS, items: MAX_TIMELINE_ITEMS, trackName: MAX_TRACK_NAME_CHARS } as const;

export const overlayTrackLimitMessage = (limit: number) =>
  `A project can have up to ${limit} overlay tracks. Remove a track and try again.`;
export const audioTrackLimitMessage = (limit: number) => `A project can have up to ${limit} audio tracks. Remove a track and try again.`;
export const timelineItemLimitMessage = (limit: number, count: number) =>
  `A project can have up to ${limit} timeline items (it would have ${count}). Remove some items and try again.`;

export interface TrackCounts {
  readonly overlayTracks: number;
  readonly audioTracks: number;
  /** Items in overlay and audio tracks together. */
  readonly items: number;
}

/** Any state in the stored form, converted when it is a working one. */
export function stored_form(state: WorkingEditState | JsonRecord): TrackFormState {
  return is_track_form(state) ? state : to_track_form(state);
}

export function track_counts(state: WorkingEditState | JsonRecord): TrackCounts {
  let overlayTracks = 0;
  let audioTracks = 0;
  let items = 0;
  for (const track of stored_form(state).tracks) {
    if (!is_record(track) || (track.type !== 'overlay' && track.type !== 'audio')) continue;
    if (track.type === 'overlay') overlayTracks += 1;
    else audioTracks += 1;
    if (Array.isArray(track.items)) items += track.items.length;
  }
  return { overlayTracks, audioTracks, items };
}

/**
 * The sentence that refuses a change to `next`, or null when it stays within the limits. A state
 * that already has too many items may still change as long as it gains none.
 */
export function check_track_limits(next: WorkingEditState | JsonRecord, previous?: WorkingEditState | JsonRecord | null): string | null {
  const counts = track_counts(next);
  if (counts.overlayTracks > MAX_OVERLAY_TRACKS) return overlayTrackLimitMessage(MAX_OVERLAY_TRACKS);
  if (counts.audioTracks > MAX_AUDIO_TRACKS) return audioTrackLimitMessage(MAX_AUDIO_TRACKS);
  if (counts.items > MAX_TIMELINE_ITEMS) {
    const before = previous !== undefined && previous !== null ? track_counts(previous).items : 0;
    if (counts.items > before) return timelineItemLimitMessage(MAX_TIMELINE_ITEMS, counts.items);
  }
  return null;
}
