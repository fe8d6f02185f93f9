// The overlay-track operations on a working edit state, shared by the editor's timeline and the
// agents' tools. Every operation returns the changed state, or a TrackOpError with the sentence
// to show; none changes the state it is given.
import { DEFAULT_OVERLAY_TRACKS, default_layout_tracks, TRACK_ID, MAX_TRACK_NAME_CHARS } from '../state/default_tracks';
import type { ClickItem, KeyItem, LayoutTrack, OverlayGroup, OverlayObject, OverlayTrackLayout, TextOverlay, TimeRange, WorkingEditState } from '../state/edit_state_types';
import { OVERLAY_GROUPS } from '../state/edit_state_types';
import { cut_code_points } from '../state/edit_values';
import { MAX_OVERLAY_TRACKS } from '../state/timeline_normalize';
import { overlayTrackLimitMessage } from './track_limits';
import { placement_key } from './track_form';

export class TrackOpError extends Error {
  override readonly name = 'TrackOpError';
}

export const BAD_TRACK_ID = 'A track id is 1 to 80 letters, digits, "-" or "_".';
export const NO_SUCH_TRACK = 'That overlay track does not exist.';
export const NO_SUCH_ITEM = 'That item is not on the timeline.';
export const BAD_RANGE = 'An item must end after it starts.';
export const TRACK_TAKEN = 'A track with that id already exists.';
export const lockedMessage = (name: string) => `"${name}" is locked. Unlock the track to change it.`;

export interface ItemRef {
  readonly group: OverlayGroup;
  readonly id: string;
}

export interface OverlayTrackItem extends ItemRef {
  readonly kind: string;
  readonly startMs: number;
  readonly endMs: number;
  readonly label: string;
  /** 1-based position of the item in its group's list. */
  readonly ordinal: number;
}

export interface OverlayTrackView {
  readonly id: string;
  readonly name: string;
  readonly hidden: boolean;
  readonly locked: boolean;
  /** The kind of item made on this track. */
  readonly createGroup: OverlayGroup;
  /** One of the four tracks that stand for the former fixed rows. */
  readonly migrated: boolean;
  readonly items: readonly OverlayTrackItem[];
}

const OBJECT_LABELS: Readonly<Record<string, string>> = {
  rectangle: 'Box',
  ellipse: 'Circle',
  arrow: 'Arrow',
  callout: 'Callout',
  image: 'Graphic',
  sticker: 'Sticker',
  gif: 'GIF',
  video: 'Video',
};
const GROUP_LABELS: Readonly<Record<OverlayGroup, string>> = { text: 'Text', object: 'Object', click: 'Click', key: 'Keys' };
const DEFAULT_IDS: ReadonlySet<string> = new Set(OVERLAY_GROUPS.map((group) => DEFAULT_OVERLAY_TRACKS[group].id));

function layout_tracks(state: WorkingEditState): readonly LayoutTrack[] {
  return state.timeline?.tracks ?? default_layout_tracks();
}

function overlay_layouts(state: WorkingEditState): OverlayTrackLayout[] {
  return layout_tracks(state).filter((track): track is OverlayTrackLayout => track.type === 'overlay');
}

function placement(state: WorkingEditState): Readonly<Record<string, string>> {
  return state.timeline?.placement ?? {};
}

/** The overlay track an item sits on. */
export function track_of_item(state: WorkingEditState, ref: ItemRef): string {
  return placement(state)[placement_key(ref.group, ref.id)] ?? DEFAULT_OVERLAY_TRACKS[ref.group].id;
}

function group_items(state: WorkingEditState, group: OverlayGroup): readonly (TimeRange & { readonly id: string; readonly kind?: string; readonly text?: string; readonly label?: string })[] {
  if (group === 'text') return state.textOverlays;
  if (group === 'object') return state.objects;
  return group === 'click' ? state.interactions.clicks : state.interactions.keys;
}

function all_items(state: WorkingEditState): OverlayTrackItem[] {
  return OVERLAY_GROUPS.flatMap((group) =>
    group_items(state, group).map((item, index) => {
      const kind = group === 'object' ? (item.kind ?? 'rectangle') : group;
      const named = group === 'text' ? item.text : group === 'key' ? item.label : group === 'object' ? item.text : undefined;
      const fallback = group === 'object' ? `${OBJECT_LABELS[kind] ?? GROUP_LABELS.object} ${index + 1}` : `${GROUP_LABELS[group]} ${index + 1}`;
      const label = named !== undefined && named.trim() !== '' ? cut_code_points(named.trim(), 80) : fallback;
      return { group, id: item.id, kind, startMs: item.startMs, endMs: item.endMs, label, ordinal: index + 1 };
    }),
  );
}

function create_group(track: OverlayTrackLayout, items: readonly OverlayTrackItem[]): OverlayGroup {
  const own = OVERLAY_GROUPS.find((group) => DEFAULT_OVERLAY_TRACKS[group].id === track.id);
  return own ?? items[0]?.group ?? 'text';
}

/** The overlay tracks bottom to top (later tracks are drawn in front), each with its items by start then end. */
export function list_overlay_tracks(state: WorkingEditState): OverlayTrackView[] {
  const items = all_items(state);
  return overlay_layouts(state).map((track) => {
    const own = items.filter((item) => track_of_item(state, item) === track.id).sort((a, b) => a.startMs - b.startMs || a.endMs - b.endMs);
    return { id: track.id, name: track.name, hidden: track.hidden, locked: track.locked, createGroup: create_group(track, own), migrated: DEFAULT_IDS.has(track.id), items: own };
  });
}

function with_layout(state: WorkingEditState, tracks: readonly LayoutTrack[], places: Readonly<Record<string, string>>): WorkingEditState {
  return { ...state, timeline: { tracks, ...(Object.keys(places).length > 0 ? { placement: places } : {}) } };
}

function find_track(state: WorkingEditState, id: string): OverlayTrackLayout | TrackOpError {
  return overlay_layouts(state).find((track) => track.id === id) ?? new TrackOpError(NO_SUCH_TRACK);
}

/** A track id free in the state: the base ("overlay" when empty), else the base with "-2", "-3" … */
export function free_track_id(state: WorkingEditState, base: string): string {
  const stem = base.trim() === '' ? 'overlay' : base.trim();
  const taken = new Set(layout_tracks(state).map((track) => track.id));
  if (!taken.has(stem)) return stem;
  for (let n = 2; ; n += 1) if (!taken.has(`${stem}-${n}`)) return `${stem}-${n}`;
}

export interface NewTrack {
  readonly id: string;
  readonly name?: string;
  /** Place among the overlay tracks, 0 at the bottom; the top when absent. */
  readonly index?: number;
  readonly hidden?: boolean;
  readonly locked?: boolean;
}

function insert_overlay(tracks: readonly LayoutTrack[], track: OverlayTrackLayout, index: number | undefined): LayoutTrack[] {
  const overlays = tracks.filter((entry) => entry.type === 'overlay');
  const at = Math.max(0, Math.min(overlays.length, index ?? overlays.length));
  const others = tracks.filter((entry) => entry.type !== 'overlay');
  const video = others.filter((entry) => entry.type === 'video');
  const audio = others.filter((entry) => entry.type === 'audio');
  return [...video, ...overlays.slice(0, at), track, ...overlays.slice(at), ...audio];
}

export function add_overlay_track(state: WorkingEditState, request: NewTrack): WorkingEditState | TrackOpError {
  if (!TRACK_ID.test(request.id)) return new TrackOpError(BAD_TRACK_ID);
  const tracks = layout_tracks(state);
  if (tracks.some((track) => track.id === request.id)) return new TrackOpError(TRACK_TAKEN);
  if (overlay_layouts(state).length >= MAX_OVERLAY_TRACKS) return new TrackOpError(overlayTrackLimitMessage(MAX_OVERLAY_TRACKS));
  const name = cut_code_points((request.name ?? '').trim(), MAX_TRACK_NAME_CHARS) || `Track ${overlay_layouts(state).length + 1}`;
  const track: OverlayTrackLayout = { type: 'overlay', id: request.id, name, hidden: request.hidden === true, locked: request.locked === true };
  return with_layout(state, insert_overlay(tracks, track, request.index), placement(state));
}

export interface TrackPatch {
  readonly name?: string;
  readonly hidden?: boolean;
  readonly locked?: boolean;
  readonly index?: number;
}

export function update_overlay_track(state: WorkingEditState, id: string, patch: TrackPatch): WorkingEditState | TrackOpError {
  const track = find_track(state, id);
  if (track instanceof TrackOpError) return track;
  const name = patch.name !== undefined ? cut_code_points(patch.name.trim(), MAX_TRACK_NAME_CHARS) : '';
  const changed: OverlayTrackLayout = {
    ...track,
    ...(name !== '' ? { name } : {}),
    ...(patch.hidden !== undefined ? { hidden: patch.hidden } : {}),
    ...(patch.locked !== undefined ? { locked: patch.locked } : {}),
  };
  const without = layout_tracks(state).filter((entry) => entry.id !== id);
  const current = overlay_layouts(state).findIndex((entry) => entry.id === id);
  return with_layout(state, insert_overlay(without, changed, patch.index ?? current), placement(state));
}

function remove_items(state: WorkingEditState, refs: readonly ItemRef[]): WorkingEditState {
  const gone = new Set(refs.map((ref) => placement_key(ref.group, ref.id)));
  const keep = (group: OverlayGroup) => (item: { readonly id: string }) => !gone.has(placement_key(group, item.id));
  return {
    ...state,
    textOverlays: state.textOverlays.filter(keep('text')),
    objects: state.objects.filter(keep('object')),
    interactions: { ...state.interactions, clicks: state.interactions.clicks.filter(keep('click')), keys: state.interactions.keys.filter(keep('key')) },
  };
}

/** Deletes a track and every item on it; refused while it is locked. */
export function delete_overlay_track(state: WorkingEditState, id: string): WorkingEditState | TrackOpError {
  const track = find_track(state, id);
  if (track instanceof TrackOpError) return track;
  if (track.locked) return new TrackOpError(lockedMessage(track.name));
  const view = list_overlay_tracks(state).find((entry) => entry.id === id)!;
  const emptied = remove_items(state, view.items);
  const places = Object.fromEntries(Object.entries(placement(emptied)).filter(([, target]) => target !== id));
  return with_layout(emptied, layout_tracks(state).filter((entry) => entry.id !== id), places);
}

function has_room(view: OverlayTrackView, range: TimeRange, except: ItemRef | null): boolean {
  return view.items.every(
    (item) => (except !== null && item.group === except.group && item.id === except.id) || item.endMs <= range.startMs || item.startMs >= range.endMs,
  );
}

function set_track(state: WorkingEditState, ref: ItemRef, trackId: string): WorkingEditState {
  const key = placement_key(ref.group, ref.id);
  const { [key]: _previous, ...rest } = placement(state);
  const places = trackId === DEFAULT_OVERLAY_TRACKS[ref.group].id ? rest : { ...rest, [key]: trackId };
  return with_layout(state, layout_tracks(state), places);
}

/**
 * How placement searches and names tracks. The editor's timeline looks for room on visible tracks
 * that make the item's kind and names a new track after its number; agents place on any unlocked
 * track and name new ones "Overlay {n}".
 */
export interface PlacementRules {
  /** The topmost-free search takes every unlocked track, hidden or of another kind. */
  readonly anyTrack: boolean;
  readonly newTrackId: (state: WorkingEditState) => string;
  /** The name of a track made for an item; undefined gives add_overlay_track's default. */
  readonly newTrackName: (state: WorkingEditState) => string | undefined;
  readonly unknownTrack: (id: string) => string;
}

export const EDITOR_PLACEMENT: PlacementRules = {
  anyTrack: false,
  newTrackId: (state) => free_track_id(state, 'overlay'),
  newTrackName: () => undefined,
  unknownTrack: () => NO_SUCH_TRACK,
};

/** The first free "Overlay {n}", n from 1. */
export function free_overlay_name(state: WorkingEditState): string {
  const names = new Set(overlay_layouts(state).map((track) => track.name));
  for (let n = 1; ; n += 1) if (!names.has(`Overlay ${n}`)) return `Overlay ${n}`;
}

export const AGENT_PLACEMENT: PlacementRules = {
  anyTrack: true,
  newTrackId: (state) => free_track_id(state, 'overlay'),
  newTrackName: free_overlay_name,
  unknownTrack: (id) => `No overlay track with id "${id}"`,
};

function new_track_above(state: WorkingEditState, belowId: string | null, rules: PlacementRules): { state: WorkingEditState; id: string } | TrackOpError {
  const overlays = overlay_layouts(state);
  const below = belowId === null ? overlays.length - 1 : overlays.findIndex((track) => track.id === belowId);
  const id = rules.newTrackId(state);
  const name = rules.newTrackName(state);
  const added = add_overlay_track(state, { id, index: below + 1, ...(name !== undefined ? { name } : {}) });
  return added instanceof TrackOpError ? added : { state: added, id };
}

export type PlaceTarget = { readonly trackId: string } | 'topmost-free' | 'new';

/**
 * Puts an item (already in its list) on a track: a given one, the topmost unlocked track of its
 * kind with room, or a new track on top; a given track without room gets a new one above it.
 */
export function place_item(
  state: WorkingEditState,
  ref: ItemRef,
  range: TimeRange,
  target: PlaceTarget,
  rules: PlacementRules = EDITOR_PLACEMENT,
): WorkingEditState | TrackOpError {
  const views = list_overlay_tracks(state);
  if (target === 'new') {
    const made = new_track_above(state, null, rules);
    return made instanceof TrackOpError ? made : set_track(made.state, ref, made.id);
  }
  if (target === 'topmost-free') {
    const fits = (view: OverlayTrackView) => !view.locked && (rules.anyTrack || (!view.hidden && view.createGroup === ref.group)) && has_room(view, range, ref);
    const free = [...views].reverse().find(fits);
    return free !== undefined ? set_track(state, ref, free.id) : place_item(state, ref, range, 'new', rules);
  }
  const view = views.find((entry) => entry.id === target.trackId);
  if (view === undefined) return new TrackOpError(rules.unknownTrack(target.trackId));
  if (view.locked) return new TrackOpError(lockedMessage(view.name));
  if (has_room(view, range, ref)) return set_track(state, ref, view.id);
  const made = new_track_above(state, view.id, rules);
  return made instanceof TrackOpError ? made : set_track(made.state, ref, made.id);
}

function retimed(state: WorkingEditState, ref: ItemRef, range: TimeRange): WorkingEditState {
  const retime = <T extends { readonly id: string }>(items: readonly T[]) => items.map((item) => (item.id === ref.id ? { ...item, ...range } : item));
  if (ref.group === 'text') return { ...state, textOverlays: retime(state.textOverlays) };
  if (ref.group === 'object') return { ...state, objects: retime(state.objects) };
  const interactions = state.interactions;
  return { ...state, interactions: ref.group === 'click' ? { ...interactions, clicks: retime(interactions.clicks) } : { ...interactions, keys: retime(interactions.keys) } };
}

export interface MovedItem {
  readonly state: WorkingEditState;
  /** The id of the track made above the target because the range was taken there, or null. */
  readonly newTrackId: string | null;
}

/** Moves an item to a range on a track; a taken range puts it on a new track above the target. */
export function move_item(
  state: WorkingEditState,
  ref: ItemRef,
  range: TimeRange,
  trackId: string,
  rules: PlacementRules = EDITOR_PLACEMENT,
): MovedItem | TrackOpError {
  if (range.endMs <= range.startMs) return new TrackOpError(BAD_RANGE);
  const views = list_overlay_tracks(state);
  const source = views.find((view) => view.items.some((item) => item.group === ref.group && item.id === ref.id));
  if (source === undefined) return new TrackOpError(NO_SUCH_ITEM);
  if (source.locked) return new TrackOpError(lockedMessage(source.name));
  const target = views.find((view) => view.id === trackId);
  if (target === undefined) return new TrackOpError(rules.unknownTrack(trackId));
  if (target.locked) return new TrackOpError(lockedMessage(target.name));
  const moved = retimed(state, ref, range);
  const placed = place_item(moved, ref, range, { trackId }, rules);
  if (placed instanceof TrackOpError) return placed;
  const after = track_of_item(placed, ref);
  return { state: placed, newTrackId: after !== trackId ? after : null };
}

/** The overlay track above (in front of) or below an item's, or null at the edge. */
export function neighbour_track(state: WorkingEditState, ref: ItemRef, direction: 'up' | 'down'): string | null {
  const overlays = overlay_layouts(state);
  const index = overlays.findIndex((track) => track.id === track_of_item(state, ref));
  return overlays[index + (direction === 'up' ? 1 : -1)]?.id ?? null;
}

export function item_track_locked(state: WorkingEditState, ref: ItemRef): boolean {
  const id = track_of_item(state, ref);
  return overlay_layouts(state).find((track) => track.id === id)?.locked === true;
}

export type OverlayItem = TextOverlay | OverlayObject | ClickItem | KeyItem;

/** The item a reference names, or undefined. */
export function find_item(state: WorkingEditState, ref: ItemRef): OverlayItem | undefined {
  return (group_items(state, ref.group) as readonly OverlayItem[]).find((item) => item.id === ref.id);
}

/** The state with the referenced item replaced by `item` (its group's list keeps its order). */
export function with_item(state: WorkingEditState, ref: ItemRef, item: OverlayItem): WorkingEditState {
  const swap = <T extends { readonly id: string }>(items: readonly T[]) => items.map((entry) => (entry.id === ref.id ? (item as unknown as T) : entry));
  if (ref.group === 'text') return { ...state, textOverlays: swap(state.textOverlays) };
  if (ref.group === 'object') return { ...state, objects: swap(state.objects) };
  const interactions = state.interactions;
  return { ...state, interactions: ref.group === 'click' ? { ...interactions, clicks: swap(interactions.clicks) } : { ...interactions, keys: swap(interactions.keys) } };
}

/** The state without the item and its placement entry. */
export function delete_item(state: WorkingEditState, ref: ItemRef): WorkingEditState {
  const emptied = remove_items(state, [ref]);
  const key = placement_key(ref.group, ref.id);
  const places = Object.fromEntries(Object.entries(placement(emptied)).filter(([entry]) => entry !== key));
  return with_layout(emptied, layout_tracks(emptied), places);
}
