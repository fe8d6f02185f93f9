import type { LayoutTrack, ObjectKind, OverlayGroup, OverlayTrackLayout, VideoTrack, VideoTrackId } from './edit_state_types';
import { OBJECT_KINDS, VIDEO_TRACK_IDS } from './edit_state_types';

export const VIDEO_TRACK_NAMES: Readonly<Record<VideoTrackId, string>> = {
  video: 'Video',
  screen: 'Screen',
  cuts: 'Cuts',
  zoom: 'Zoom',
  layout: 'Layout',
};

/** The overlay track that holds a group's items unless the layout places them elsewhere. */
export const DEFAULT_OVERLAY_TRACKS: Readonly<Record<OverlayGroup, { readonly id: string; readonly name: string }>> = {
  text: { id: 'text', name: 'Text' },
  object: { id: 'objects', name: 'Objects' },
  click: { id: 'clicks', name: 'Clicks' },
  key: { id: 'keys', name: 'Keys' },
};

export const TRACK_ID = /^[A-Za-z0-9_-]{1,80}$/;
export const MAX_TRACK_NAME_CHARS = 60;

export function video_track(id: VideoTrackId): VideoTrack {
  return { type: 'video', id };
}

export function empty_overlay_track(group: OverlayGroup): OverlayTrackLayout {
  const { id, name } = DEFAULT_OVERLAY_TRACKS[group];
  return { type: 'overlay', id, name, hidden: false, locked: false };
}

/** The five video tracks and the four default overlay tracks, without items. */
export function default_layout_tracks(): LayoutTrack[] {
  return [
    ...VIDEO_TRACK_IDS.map(video_track),
    empty_overlay_track('text'),
    empty_overlay_track('object'),
    empty_overlay_track('click'),
    empty_overlay_track('key'),
  ];
}

export function is_object_kind(kind: unknown): kind is ObjectKind {
  return typeof kind === 'string' && (OBJECT_KINDS as readonly string[]).includes(kind);
}

/** The group an overlay item of a track belongs to, by its `kind`; null for items this build does not know. */
export function group_of_item(item: unknown): OverlayGroup | null {
  if (typeof item !== 'object' || item === null || Array.isArray(item)) return null;
  const kind = (item as { kind?: unknown }).kind;
  if (kind === 'text') return 'text';
  if (kind === 'click') return 'click';
  if (kind === 'key') return 'key';
  return is_object_kind(kind) ? 'object' : null;
}

const TYPE_ORDER: Readonly<Record<string, number>> = { video: 0, overlay: 1, audio: 2 };

/** Tracks ordered video, overlay, audio, keeping the order inside each type; others dropped. */
export function ordered_by_type<T extends { readonly type?: unknown }>(tracks: readonly T[]): T[] {
  const known = tracks.filter((track) => typeof track.type === 'string' && track.type in TYPE_ORDER);
  return known.sort((a, b) => (TYPE_ORDER[a.type as string] ?? 0) - (TYPE_ORDER[b.type as string] ?? 0));
}

/** Whether a layout is the default one: the nine tracks in order, as they come, and no placement. */
export function is_default_layout(
  tracks: readonly Readonly<Record<string, unknown>>[],
  placement: Readonly<Record<string, unknown>> | undefined,
): boolean {
  if (placement !== undefined && Object.keys(placement).length > 0) return false;
  const defaults = default_layout_tracks();
  if (tracks.length !== defaults.length) return false;
  return defaults.every((expected, index) => {
    const track = tracks[index];
    if (track === undefined || track.type !== expected.type || track.id !== expected.id) return false;
    if (expected.type !== 'overlay') return true;
    const otherItems = track.otherItems;
    return (
      track.name === expected.name &&
      track.hidden !== true &&
      track.locked !== true &&
      (otherItems === undefined || (Array.isArray(otherItems) && otherItems.length === 0))
    );
  });
}
