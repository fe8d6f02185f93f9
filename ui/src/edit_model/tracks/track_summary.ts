import { group_of_item, VIDEO_TRACK_NAMES } from '../state/default_tracks';
import type { WorkingEditState } from '../state/edit_state_types';
import { cut_code_points, is_record, type JsonRecord } from '../state/edit_values';
import { stored_form, track_counts, TRACK_LIMITS } from './track_limits';

const LABEL_CHARS = 80;
const MEDIA_KINDS = ['image', 'gif', 'video'];

function item_label(item: JsonRecord): string | undefined {
  const group = group_of_item(item);
  const text = (value: unknown) => (typeof value === 'string' && value !== '' ? cut_code_points(value, LABEL_CHARS) : undefined);
  if (group === 'text') return text(item.text);
  if (group === 'key') return text(item.label);
  if (group !== 'object') return undefined;
  if (MEDIA_KINDS.includes(item.kind as string) && typeof item.mediaId === 'string') {
    return `${text(item.name) ?? (item.kind as string)} (${item.mediaId})`;
  }
  return text(item.text);
}

function overlay_item(item: unknown): JsonRecord {
  if (!is_record(item)) return { kind: 'other' };
  const label = item_label(item);
  return {
    id: item.id,
    kind: item.kind,
    startMs: item.startMs,
    endMs: item.endMs,
    ...(label !== undefined ? { label } : {}),
  };
}

/** The track layout of a state as agents are told it: limits, counts and every track with its items. */
export function track_summary(state: WorkingEditState | JsonRecord): JsonRecord {
  const stored = stored_form(state);
  const interactions = is_record(stored.interactions) ? stored.interactions : {};
  let layer = 0;
  const tracks = stored.tracks.filter(is_record).map((track) => {
    const items = Array.isArray(track.items) ? track.items : [];
    if (track.type === 'video') {
      return { type: 'video', id: track.id, name: VIDEO_TRACK_NAMES[track.id as keyof typeof VIDEO_TRACK_NAMES] ?? track.id };
    }
    if (track.type === 'audio') {
      return {
        type: 'audio',
        id: track.id,
        name: track.name,
        muted: track.muted === true,
        solo: track.solo === true,
        volume: track.volume,
        itemCount: items.length,
        items: items.filter(is_record).map((clip) => ({ ...clip, id: clip.id, kind: 'audio', startMs: clip.startMs, endMs: clip.endMs })),
      };
    }
    layer += 1;
    return {
      type: 'overlay',
      id: track.id,
      name: track.name,
      hidden: track.hidden === true,
      locked: track.locked === true,
      layer,
      itemCount: items.length,
      items: items.map(overlay_item),
    };
  });
  return {
    version: 3,
    limits: TRACK_LIMITS,
    counts: track_counts(stored),
    interactions: { clicksEnabled: interactions.clicksEnabled !== false, keysEnabled: interactions.keysEnabled !== false },
    tracks,
  };
}
