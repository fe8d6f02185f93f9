import {
  DEFAULT_OVERLAY_TRACKS,
  default_layout_tracks,
  empty_overlay_track,
  group_of_item,
  is_default_layout,
  ordered_by_type,
} from '../state/default_tracks';
import type { OverlayGroup, TimelineLayout, WorkingEditState } from '../state/edit_state_types';
import { OVERLAY_GROUPS, VIDEO_TRACK_IDS } from '../state/edit_state_types';
import { is_record, type JsonRecord } from '../state/edit_values';
import { is_track_form, track_form_of, track_interactions, without_members, type TrackFormState } from './track_form_of';

/** The key under which the layout records the track of an item outside its group's default track. */
export function placement_key(group: OverlayGroup, id: string): string {
  return `${group}:${id}`;
}

function records(value: unknown): JsonRecord[] {
  return Array.isArray(value) ? value.filter(is_record) : [];
}

/**
 * The working form of a stored state: overlay items back in their flat lists, where they sit in
 * the layout kept as `timeline` when it is not the default one. The result is not normalised.
 */
export function to_working_form(state: unknown): JsonRecord {
  const stored = track_form_of(state);
  const rest = without_members(stored, ['version', 'interactions', 'tracks']);
  const lists: Record<OverlayGroup, JsonRecord[]> = { text: [], object: [], click: [], key: [] };
  const placement: Record<string, string> = {};
  const layoutTracks: JsonRecord[] = [];
  for (const track of ordered_by_type(records(stored.tracks))) {
    if (track.type !== 'overlay') {
      layoutTracks.push(track);
      continue;
    }
    const otherItems: unknown[] = [];
    for (const item of Array.isArray(track.items) ? track.items : []) {
      const group = group_of_item(item);
      if (group === null) {
        if (item !== null && item !== undefined) otherItems.push(item);
        continue;
      }
      const record = item as JsonRecord;
      lists[group].push(group === 'object' ? record : without_members(record, ['kind']));
      if (track.id !== DEFAULT_OVERLAY_TRACKS[group].id && typeof record.id === 'string') {
        placement[placement_key(group, record.id)] = track.id as string;
      }
    }
    const layoutTrack = without_members(track, ['items', 'otherItems']);
    layoutTracks.push(otherItems.length > 0 ? { ...layoutTrack, otherItems } : layoutTrack);
  }
  const hasPlacement = Object.keys(placement).length > 0;
  const interactions = is_record(stored.interactions) ? stored.interactions : {};
  return {
    ...rest,
    version: 2,
    textOverlays: lists.text,
    objects: lists.object,
    interactions: { ...interactions, clicks: lists.click, keys: lists.key },
    ...(is_default_layout(layoutTracks, placement) ? {} : { timeline: { tracks: layoutTracks, ...(hasPlacement ? { placement } : {}) } }),
  };
}

/** The working layout of a stored state, or the default layout when it has none of its own. */
export function layout_of(state: TrackFormState): TimelineLayout {
  const timeline = to_working_form(state).timeline;
  return is_record(timeline) ? (timeline as unknown as TimelineLayout) : { tracks: default_layout_tracks() };
}

function layout_for(state: JsonRecord, previous: unknown): { tracks: readonly unknown[]; placement: JsonRecord } {
  const own = is_record(state.timeline) ? state.timeline : null;
  const layout: JsonRecord | TimelineLayout =
    own ?? (is_track_form(previous) ? layout_of(previous) : { tracks: default_layout_tracks() });
  const tracks = Array.isArray(layout.tracks) ? layout.tracks : [];
  return { tracks, placement: is_record(layout.placement) ? layout.placement : {} };
}

const GROUP_RANK: Readonly<Record<OverlayGroup, number>> = { text: 0, object: 1, click: 2, key: 3 };

function item_rank(item: unknown): [number, number] {
  const group = group_of_item(item);
  if (group === null) return [-1, 0];
  const zIndex = group === 'object' ? (item as JsonRecord).zIndex : 0;
  return [GROUP_RANK[group], typeof zIndex === 'number' && Number.isFinite(zIndex) ? zIndex : 0];
}

function ordered_items(items: readonly unknown[]): unknown[] {
  const ranked = items.map((item, index) => ({ item, index, rank: item_rank(item) }));
  ranked.sort((a, b) => a.rank[0] - b.rank[0] || a.rank[1] - b.rank[1] || a.index - b.index);
  return ranked.map((entry) => entry.item);
}

/**
 * The stored form of a working state, to be sent to the core. Its layout is its own `timeline`,
 * else the layout of the previous stored state, else the default one; a state that is already in
 * the stored form passes through unchanged.
 */
export function to_track_form(state: WorkingEditState | JsonRecord, previous?: unknown): TrackFormState {
  const working: JsonRecord = is_record(state) ? state : {};
  if (working.version === 3) return track_form_of(working);
  const layout = layout_for(working, previous);

  const tracks: JsonRecord[] = [];
  const overlays = new Map<string, unknown[]>();
  const videos = new Set<string>();
  for (const track of ordered_by_type(records(layout.tracks))) {
    if (track.type === 'video') {
      if (typeof track.id !== 'string' || !(VIDEO_TRACK_IDS as readonly string[]).includes(track.id) || videos.has(track.id)) continue;
      videos.add(track.id);
      tracks.push({ type: 'video', id: track.id });
    } else if (track.type === 'overlay') {
      if (typeof track.id !== 'string' || overlays.has(track.id)) continue;
      const items = Array.isArray(track.otherItems) ? [...track.otherItems] : [];
      overlays.set(track.id, items);
      tracks.push({ ...without_members(track, ['otherItems', 'items']), items });
    } else {
      tracks.push(track);
    }
  }
  for (const id of VIDEO_TRACK_IDS) if (!videos.has(id)) tracks.push({ type: 'video', id });

  const interactions = is_record(working.interactions) ? working.interactions : {};
  const groupItems: Record<OverlayGroup, unknown> = {
    text: working.textOverlays,
    object: working.objects,
    click: interactions.clicks,
    key: interactions.keys,
  };
  for (const group of OVERLAY_GROUPS) {
    for (const item of records(groupItems[group])) {
      const placed = typeof item.id === 'string' ? layout.placement[placement_key(group, item.id)] : undefined;
      let target = typeof placed === 'string' ? overlays.get(placed) : undefined;
      if (target === undefined) {
        const fallback = DEFAULT_OVERLAY_TRACKS[group].id;
        target = overlays.get(fallback);
        if (target === undefined) {
          target = [];
          overlays.set(fallback, target);
          tracks.push({ ...empty_overlay_track(group), items: target });
        }
      }
      target.push(group === 'object' ? item : { ...item, kind: group });
    }
  }
  for (const track of tracks) {
    if (track.type === 'overlay') track.items = ordered_items(track.items as unknown[]);
  }

  const rest = without_members(working, ['version', 'textOverlays', 'objects', 'timeline', 'interactions', 'tracks']);
  return { ...rest, version: 3, interactions: track_interactions(interactions), tracks: ordered_by_type(tracks) };
}
