import {
  normalize_audio_clip,
  MAX_CLIPS_PER_PROJECT,
  MAX_CLIPS_PER_TRACK,
} from './audio_clip_normalize';
import {
  DEFAULT_OVERLAY_TRACKS,
  empty_overlay_track,
  group_of_item,
  is_default_layout,
  MAX_TRACK_NAME_CHARS,
  ordered_by_type,
  TRACK_ID,
  video_track,
} from './default_tracks';
import type {
  AudioClip,
  AudioTrack,
  LayoutTrack,
  OverlayGroup,
  OverlayTrackLayout,
  TimelineLayout,
  VideoTrackId,
} from './edit_state_types';
import { OVERLAY_GROUPS, VIDEO_TRACK_IDS } from './edit_state_types';
import { clamp, first_entries, is_record, read_text } from './edit_values';

export const MAX_OVERLAY_TRACKS = 20;
export const MAX_AUDIO_TRACKS = 10;
export const MAX_TIMELINE_ITEMS = 500;
const TRACK_READ_LIMIT = 100;
const MAX_OTHER_ITEMS = 1000;
const MAX_PLACEMENT_ENTRIES = 4000;
// Ids of the default layout, kept for tracks of their own type.
const VIDEO_IDS: readonly string[] = VIDEO_TRACK_IDS;
const DEFAULT_OVERLAY_IDS: readonly string[] = OVERLAY_GROUPS.map((group) => DEFAULT_OVERLAY_TRACKS[group].id);

/** The ids of the items of each group, which placement entries must name. */
export type GroupItemIds = Readonly<Record<OverlayGroup, ReadonlySet<string>>>;

function read_name(value: unknown, fallback: string): string {
  return read_text(value, MAX_TRACK_NAME_CHARS) ?? fallback;
}

function normalize_clips(value: unknown, duration: number, seen: Set<string>, project_room: number): AudioClip[] {
  const clips: AudioClip[] = [];
  if (duration <= 0) return clips;
  for (const entry of first_entries(value, 1000)) {
    if (clips.length === Math.min(MAX_CLIPS_PER_TRACK, project_room)) break;
    const clip = normalize_audio_clip(entry, duration);
    if (clip === null || seen.has(clip.id)) continue;
    seen.add(clip.id);
    clips.push(clip);
  }
  return clips.sort((a, b) => a.startMs - b.startMs);
}

function read_tracks(value: unknown, duration: number): LayoutTrack[] {
  const taken = new Set<string>();
  const clipIds = new Set<string>();
  const tracks: LayoutTrack[] = [];
  let overlays = 0;
  let audios = 0;
  let clips = 0;
  for (const entry of first_entries(value, TRACK_READ_LIMIT)) {
    if (!is_record(entry) || typeof entry.id !== 'string' || taken.has(entry.id)) continue;
    const id = entry.id;
    if (entry.type === 'video') {
      if (!VIDEO_IDS.includes(id)) continue;
      tracks.push(video_track(id as VideoTrackId));
    } else if (entry.type === 'overlay') {
      if (!TRACK_ID.test(id) || VIDEO_IDS.includes(id) || overlays === MAX_OVERLAY_TRACKS) continue;
      overlays += 1;
      const otherItems = first_entries(entry.otherItems, MAX_OTHER_ITEMS).filter(
        (item) => item !== null && item !== undefined && group_of_item(item) === null,
      );
      tracks.push({
        type: 'overlay',
        id,
        name: read_name(entry.name, 'Overlay'),
        hidden: entry.hidden === true,
        locked: entry.locked === true,
        ...(otherItems.length > 0 ? { otherItems } : {}),
      });
    } else if (entry.type === 'audio') {
      if (!TRACK_ID.test(id) || VIDEO_IDS.includes(id) || DEFAULT_OVERLAY_IDS.includes(id) || audios === MAX_AUDIO_TRACKS) continue;
      audios += 1;
      const items = normalize_clips(entry.items, duration, clipIds, MAX_CLIPS_PER_PROJECT - clips);
      clips += items.length;
      tracks.push({
        type: 'audio',
        id,
        name: read_name(entry.name, 'Audio'),
        muted: entry.muted === true,
        solo: entry.solo === true,
        volume: clamp(entry.volume, 0, 2, 1),
        items,
      } satisfies AudioTrack);
    } else {
      continue;
    }
    taken.add(id);
  }
  for (const id of VIDEO_TRACK_IDS) if (!taken.has(id)) tracks.push(video_track(id));
  return ordered_by_type(tracks);
}

function group_of_key(key: string): { group: OverlayGroup; id: string } | null {
  const colon = key.indexOf(':');
  const group = OVERLAY_GROUPS.find((name) => name === key.slice(0, colon));
  return colon < 0 || group === undefined ? null : { group, id: key.slice(colon + 1) };
}

/**
 * A stored or edited track layout made valid for the given items: known tracks within the limits,
 * placement entries only for existing items on existing tracks other than their group's default,
 * and a default track again for a group whose items would otherwise have nowhere to go. None when
 * the result is the default layout.
 */
export function normalize_timeline(value: unknown, duration: number, items: GroupItemIds): TimelineLayout | undefined {
  if (!is_record(value)) return undefined;
  const tracks = read_tracks(value.tracks, duration);
  const overlayIds = new Set(tracks.filter((track) => track.type === 'overlay').map((track) => track.id));

  const placement: Record<string, string> = {};
  const placed: Record<OverlayGroup, number> = { text: 0, object: 0, click: 0, key: 0 };
  let count = 0;
  if (is_record(value.placement)) {
    for (const [key, target] of Object.entries(value.placement)) {
      if (count === MAX_PLACEMENT_ENTRIES) break;
      const parsed = group_of_key(key);
      if (parsed === null || typeof target !== 'string' || !overlayIds.has(target)) continue;
      if (target === DEFAULT_OVERLAY_TRACKS[parsed.group].id || !items[parsed.group].has(parsed.id)) continue;
      placement[key] = target;
      placed[parsed.group] += 1;
      count += 1;
    }
  }

  // A group with items outside any placement needs its default track; the stored form would create it.
  const firstAudio = tracks.findIndex((track) => track.type === 'audio');
  const missing: OverlayTrackLayout[] = OVERLAY_GROUPS.filter(
    (group) => items[group].size > placed[group] && !overlayIds.has(DEFAULT_OVERLAY_TRACKS[group].id),
  ).map(empty_overlay_track);
  if (missing.length > 0) tracks.splice(firstAudio < 0 ? tracks.length : firstAudio, 0, ...missing);

  const hasPlacement = count > 0;
  if (is_default_layout(tracks as unknown as Readonly<Record<string, unknown>>[], placement)) return undefined;
  return { tracks, ...(hasPlacement ? { placement } : {}) };
}
