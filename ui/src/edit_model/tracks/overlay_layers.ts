import { DEFAULT_OVERLAY_TRACKS, default_layout_tracks } from '../state/default_tracks';
import type {
  ClickItem,
  KeyItem,
  OverlayGroup,
  OverlayObject,
  OverlayTrackLayout,
  TextOverlay,
  WorkingEditState,
} from '../state/edit_state_types';
import { OVERLAY_GROUPS } from '../state/edit_state_types';
import { placement_key } from './track_form';

/** The items drawn on one visible overlay track, by kind, in list order. */
export interface OverlayLayer {
  readonly trackId: string;
  readonly texts: readonly TextOverlay[];
  readonly objects: readonly OverlayObject[];
  readonly clicks: readonly ClickItem[];
  readonly keys: readonly KeyItem[];
}

type LayerState = Pick<WorkingEditState, 'textOverlays' | 'objects' | 'interactions' | 'timeline'>;

function overlay_tracks(state: LayerState): OverlayTrackLayout[] {
  const tracks = state.timeline?.tracks ?? default_layout_tracks();
  return tracks.filter((track): track is OverlayTrackLayout => track.type === 'overlay');
}

/** The track an item is drawn on: its placement when that track exists, else its group's default. */
function track_of(group: OverlayGroup, id: string, state: LayerState, ids: ReadonlySet<string>): string {
  const placed = state.timeline?.placement?.[placement_key(group, id)];
  return placed !== undefined && ids.has(placed) ? placed : DEFAULT_OVERLAY_TRACKS[group].id;
}

function group_layers(state: LayerState): OverlayLayer[] {
  const tracks = overlay_tracks(state);
  const ids = new Set(tracks.map((track) => track.id));
  const layers = new Map<string, { trackId: string; texts: TextOverlay[]; objects: OverlayObject[]; clicks: ClickItem[]; keys: KeyItem[] }>();
  for (const track of tracks) {
    if (!track.hidden) layers.set(track.id, { trackId: track.id, texts: [], objects: [], clicks: [], keys: [] });
  }
  for (const item of state.textOverlays) layers.get(track_of('text', item.id, state, ids))?.texts.push(item);
  for (const item of state.objects) layers.get(track_of('object', item.id, state, ids))?.objects.push(item);
  for (const item of state.interactions.clicks) layers.get(track_of('click', item.id, state, ids))?.clicks.push(item);
  for (const item of state.interactions.keys) layers.get(track_of('key', item.id, state, ids))?.keys.push(item);
  return [...layers.values()];
}

/**
 * Remembers the layers of the last state it was asked about, keyed by the identities and lengths
 * of its lists, so that drawing every frame of an unchanged edit does not group its items again.
 * Owned by whoever draws (one per renderer or preview).
 */
export class OverlayLayerCache {
  private last: { readonly key: readonly unknown[]; readonly layers: readonly OverlayLayer[] } | null = null;

  layers(state: LayerState): readonly OverlayLayer[] {
    const { textOverlays, objects, interactions, timeline } = state;
    const key = [
      textOverlays,
      textOverlays.length,
      objects,
      objects.length,
      interactions.clicks,
      interactions.clicks.length,
      interactions.keys,
      interactions.keys.length,
      timeline,
    ];
    if (this.last !== null && this.last.key.every((part, index) => part === key[index])) return this.last.layers;
    const layers = group_layers(state);
    this.last = { key, layers };
    return layers;
  }
}

/** Per visible overlay track, in track order, the items drawn on it; hidden tracks are left out. */
export function visible_layers(state: LayerState, cache?: OverlayLayerCache): readonly OverlayLayer[] {
  return cache !== undefined ? cache.layers(state) : group_layers(state);
}

/**
 * The placement keys of items that are not drawn: those placed on a hidden track and, for a
 * hidden default track, "<group>:*" for every item of the group that has no placement entry.
 */
export function hidden_item_keys(state: Pick<WorkingEditState, 'timeline'>): Set<string> {
  const tracks = state.timeline?.tracks ?? default_layout_tracks();
  const hidden = new Set(tracks.filter((track) => track.type === 'overlay' && track.hidden).map((track) => track.id));
  const keys = new Set<string>();
  for (const [key, trackId] of Object.entries(state.timeline?.placement ?? {})) if (hidden.has(trackId)) keys.add(key);
  for (const group of OVERLAY_GROUPS) if (hidden.has(DEFAULT_OVERLAY_TRACKS[group].id)) keys.add(`${group}:*`);
  return keys;
}
