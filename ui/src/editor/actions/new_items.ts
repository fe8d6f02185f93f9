import type { ClickItem, KeyItem, ObjectKind, OverlayGroup, OverlayObject, TextOverlay, TitleLayout, TitleThemeId, WorkingEditState } from '../../edit_model/state/edit_state_types';
import { place_item, TrackOpError } from '../../edit_model/tracks/overlay_tracks';
import type { ZoomEffect } from '../../edit_model/zoom/zoom_effects';
import { type PlayheadBounds, range_at_playhead } from '../../edit_model/overlays/playhead_range';

export const DEFAULT_TEXT = 'Add your text';
export const DEFAULT_CALLOUT = 'Add your callout';
export const UNTITLED_VIDEO = 'Untitled video';

/** Lengths of items made at the playhead, and how close to the end each may start. */
const LENGTHS = { text: 3000, title: 3000, lowerThird: 4000, zoom: 2000, object: 3000, click: 800, key: 2000 } as const;
const END_ROOM = { text: 200, object: 200, zoom: 200, cut: 100, click: 100, key: 100 } as const;

/** What bounds the items made at the playhead of an edit of a recording `durationMs` long. */
export function playhead_bounds(state: WorkingEditState, durationMs: number): PlayheadBounds {
  return { trim: state.trim, durationMs };
}

export function new_item_id(kind: string, random: () => string = () => crypto.randomUUID()): string {
  return `${kind}-${random().slice(0, 8)}`;
}

export interface Point {
  readonly x: number;
  readonly y: number;
}

export function new_text(id: string, playheadMs: number, bounds: PlayheadBounds, at: Point | null, look: Partial<TextOverlay> = {}): TextOverlay {
  return {
    id,
    ...range_at_playhead(playheadMs, LENGTHS.text, END_ROOM.text, bounds),
    text: DEFAULT_TEXT,
    x: at?.x ?? 0.5,
    y: at?.y ?? 0.18,
    fontSize: 42,
    color: '#ffffff',
    background: '#111827cc',
    ...look,
  };
}

export interface TitleLook {
  readonly theme: TitleThemeId;
  readonly layout: TitleLayout;
  readonly accent?: string;
  readonly subtitle?: string;
  /** The theme's text colour and first backdrop colour. */
  readonly textColor: string;
  readonly backdrop: string;
}

export function new_title(id: string, title: string, playheadMs: number, bounds: PlayheadBounds, look: TitleLook): TextOverlay {
  const card = look.layout === 'card';
  const backdrop = look.backdrop.length === 7 ? `${look.backdrop}e6` : look.backdrop;
  return {
    id,
    ...range_at_playhead(playheadMs, card ? LENGTHS.title : LENGTHS.lowerThird, END_ROOM.text, bounds),
    text: title.trim() === '' ? UNTITLED_VIDEO : title,
    x: card ? 0.5 : 0.3,
    y: card ? 0.5 : 0.84,
    fontSize: card ? 56 : 34,
    color: look.textColor,
    background: backdrop,
    template: {
      theme: look.theme,
      layout: look.layout,
      ...(look.accent !== undefined ? { accent: look.accent } : {}),
      ...(look.subtitle !== undefined && look.subtitle !== '' ? { subtitle: look.subtitle } : {}),
    },
  };
}

export function new_zoom(id: string, playheadMs: number, bounds: PlayheadBounds, focus: Point): ZoomEffect {
  return { id, ...range_at_playhead(playheadMs, LENGTHS.zoom, END_ROOM.zoom, bounds), x: focus.x, y: focus.y, scale: 2 };
}

export function new_object(id: string, kind: ObjectKind, playheadMs: number, bounds: PlayheadBounds, at: Point | null, objects: readonly OverlayObject[]): OverlayObject {
  const top = objects.reduce((highest, object) => Math.max(highest, object.zIndex), -1);
  const arrow = kind === 'arrow';
  const callout = kind === 'callout';
  return {
    id,
    kind,
    ...range_at_playhead(playheadMs, LENGTHS.object, END_ROOM.object, bounds),
    x: at?.x ?? 0.5,
    y: at?.y ?? 0.5,
    width: arrow ? 0.3 : 0.24,
    height: arrow ? 0.1 : 0.2,
    rotation: 0,
    opacity: 1,
    zIndex: Math.max(0, top + 1),
    fill: callout ? '#111827dd' : '#2563eb33',
    stroke: '#2563eb',
    strokeWidth: 3,
    ...(callout ? { text: DEFAULT_CALLOUT, textColor: '#ffffff', fontSize: 32 } : {}),
  };
}

export function new_click(id: string, playheadMs: number, bounds: PlayheadBounds, at: Point): ClickItem {
  return { id, ...range_at_playhead(playheadMs, LENGTHS.click, END_ROOM.click, bounds), x: at.x, y: at.y, color: '#ef4444', size: 48 };
}

export function new_key(id: string, playheadMs: number, bounds: PlayheadBounds, at: Point | null): KeyItem {
  return { id, ...range_at_playhead(playheadMs, LENGTHS.key, END_ROOM.key, bounds), label: 'Ctrl+K', x: at?.x ?? 0.5, y: at?.y ?? 0.85 };
}

/** The edit with one more item of a group appended to its list. */
export function with_text(state: WorkingEditState, text: TextOverlay): WorkingEditState {
  return { ...state, textOverlays: [...state.textOverlays, text] };
}

export function with_object(state: WorkingEditState, object: OverlayObject): WorkingEditState {
  return { ...state, objects: [...state.objects, object] };
}

export function with_click(state: WorkingEditState, click: ClickItem): WorkingEditState {
  return { ...state, interactions: { ...state.interactions, clicks: [...state.interactions.clicks, click] } };
}

export function with_key(state: WorkingEditState, key: KeyItem): WorkingEditState {
  return { ...state, interactions: { ...state.interactions, keys: [...state.interactions.keys, key] } };
}

/**
 * The edit with a new overlay item on the topmost track of its kind that has room at its time,
 * or on a new track on top; at the track limit it stays on its group's own track.
 */
export function with_placed_item(state: WorkingEditState, group: OverlayGroup, item: TextOverlay | OverlayObject | ClickItem | KeyItem): WorkingEditState {
  const added =
    group === 'text' ? with_text(state, item as TextOverlay)
    : group === 'object' ? with_object(state, item as OverlayObject)
    : group === 'click' ? with_click(state, item as ClickItem)
    : with_key(state, item as KeyItem);
  const placed = place_item(added, { group, id: item.id }, item, 'topmost-free');
  return placed instanceof TrackOpError ? added : placed;
}
