import { DEFAULT_OVERLAY_TRACKS, is_object_kind } from '../state/default_tracks';
import type { OverlayGroup } from '../state/edit_state_types';
import { VIDEO_TRACK_IDS } from '../state/edit_state_types';
import { is_record, type JsonRecord } from '../state/edit_values';

/** The stored form of an edit state: overlay items inside tracks beside the five video tracks. */
export type TrackFormState = JsonRecord & { readonly version: 3; readonly tracks: readonly unknown[] };

export function is_track_form(state: unknown): state is TrackFormState {
  return is_record(state) && state.version === 3 && Array.isArray(state.tracks);
}

// Replaced by the conversion; every other member of an older state is carried over.
const REPLACED_MEMBERS = ['version', 'textOverlays', 'objects', 'interactions', 'timeline', 'tracks'];

/**
 * A copy of a record without some members. Built with `Object.fromEntries`, which defines every
 * member as its own, so that a member named "__proto__" stays a member.
 */
export function without_members(record: JsonRecord, members: readonly string[]): JsonRecord {
  return Object.fromEntries(Object.entries(record).filter(([key]) => !members.includes(key)));
}

function with_kind(list: unknown, kind: string): JsonRecord[] {
  if (!Array.isArray(list)) return [];
  return list.filter(is_record).map((item) => ({ ...item, kind }));
}

function overlay_track(group: OverlayGroup, items: readonly unknown[]): JsonRecord {
  const { id, name } = DEFAULT_OVERLAY_TRACKS[group];
  return { type: 'overlay', id, name, hidden: false, locked: false, items };
}

/** The interactions of the track form: the two switches and a key style; items live in tracks. */
export function track_interactions(interactions: unknown): JsonRecord {
  const input = is_record(interactions) ? interactions : {};
  return {
    clicksEnabled: input.clicksEnabled !== false,
    keysEnabled: input.keysEnabled !== false,
    ...(is_record(input.keyStyle) ? { keyStyle: input.keyStyle } : {}),
  };
}

/**
 * A state in the track form: a track-form state as it is, anything else in the default layout
 * with every item kept whole, exactly as the core converts older stored states.
 */
export function track_form_of(state: unknown): TrackFormState {
  if (is_track_form(state)) return state;
  const input = is_record(state) ? state : {};
  const interactions = is_record(input.interactions) ? input.interactions : {};
  const rest = without_members(input, REPLACED_MEMBERS);
  const objects = Array.isArray(input.objects) ? input.objects.filter((item) => is_record(item) && is_object_kind(item.kind)) : [];
  return {
    ...rest,
    version: 3,
    interactions: track_interactions(interactions),
    tracks: [
      ...VIDEO_TRACK_IDS.map((id) => ({ type: 'video', id })),
      overlay_track('text', with_kind(input.textOverlays, 'text')),
      overlay_track('object', objects),
      overlay_track('click', with_kind(interactions.clicks, 'click')),
      overlay_track('key', with_kind(interactions.keys, 'key')),
    ],
  };
}
