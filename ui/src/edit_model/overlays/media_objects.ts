import type { OverlaySource } from '../../common/media/editor_media';
import type { Crop, MediaShadow, OverlayObject, TimeRange } from '../state/edit_state_types';
import { cut_code_points } from '../state/edit_values';
import { top_z_index } from './object_order';
import { default_media_length, type MediaPlacement, place_media } from './media_placement';

// Pictures, GIFs and clips of the media library as objects of the edit: what a picked item
// becomes, what replacing it keeps, and the inspector's rules for its look and playback.

/** A picked media item: only these fields of the picker's answer are relied on. */
export type PickedMedia = Pick<OverlaySource, 'id' | 'kind' | 'name' | 'width' | 'height' | 'durationMs'>;

export const MAX_VIDEO_OVERLAYS = 20;
export const TOO_MANY_VIDEOS = `A project can have up to ${MAX_VIDEO_OVERLAYS} video overlays. Remove one and try again.`;
export const DEFAULT_MEDIA_SHADOW: MediaShadow = { blur: 24, offsetY: 8, color: '#00000080' };
export const MEDIA_SPEEDS = [0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4] as const;
/** How far a clip may be trimmed when its own length is unknown. */
export const UNKNOWN_MEDIA_LENGTH_MS = 600_000;
const MAX_NAME_CHARS = 120;
const SHORTEST_MS = 100;
const VIDEO_CORNERS = 0.08;

const OBJECT_KIND = { picture: 'image', gif: 'gif', video: 'video' } as const;

export interface MediaTarget {
  /** The range's start when dropped on the timeline; null places it at the playhead. */
  readonly startMs: number | null;
  readonly playheadMs: number;
  readonly durationMs: number;
  /** The point of the picture it was dropped on, if it was. */
  readonly point: { readonly x: number; readonly y: number } | null;
  readonly frameAspect: number;
}

const aspect_of = (media: PickedMedia) => (media.width > 0 && media.height > 0 ? media.width / media.height : null);
const known_duration = (media: PickedMedia) => (media.durationMs !== null && media.durationMs > 0 ? Math.round(media.durationMs) : undefined);

/** The object a picked item becomes, or the sentence refusing the 21st video. */
export function media_object(media: PickedMedia, target: MediaTarget, objects: readonly OverlayObject[], id: string): OverlayObject | { readonly error: string } {
  if (media.kind === 'video' && objects.filter((object) => object.kind === 'video').length >= MAX_VIDEO_OVERLAYS) return { error: TOO_MANY_VIDEOS };
  const kind = OBJECT_KIND[media.kind];
  const startMs = Math.max(0, Math.min(target.startMs ?? target.playheadMs, target.durationMs - SHORTEST_MS));
  const duration = known_duration(media);
  const endMs = Math.min(target.durationMs, Math.max(startMs + SHORTEST_MS, startMs + default_media_length(kind, duration)));
  const preset: MediaPlacement = target.point === null && kind === 'video' ? 'pip-bottom-right' : 'center';
  const placed = place_media(preset, aspect_of(media), target.frameAspect, target.point);
  return {
    id,
    kind,
    startMs,
    endMs,
    x: placed.x,
    y: placed.y,
    width: placed.width,
    height: placed.height,
    rotation: 0,
    opacity: 1,
    zIndex: top_z_index(objects),
    fill: 'transparent',
    stroke: 'transparent',
    strokeWidth: 0,
    mediaId: media.id,
    name: cut_code_points(media.name, MAX_NAME_CHARS),
    ...(placed.crop !== undefined ? { crop: placed.crop } : {}),
    ...(kind !== 'image' && duration !== undefined ? { mediaDurationMs: duration } : {}),
    ...(kind === 'video' ? { cornerRadius: VIDEO_CORNERS } : {}),
  };
}

/** The object showing another item: place, timing and look kept; kind, media and playback anew. */
export function replaced_media(object: OverlayObject, media: PickedMedia): OverlayObject {
  const { trimStartMs: _trimStart, trimEndMs: _trimEnd, mediaDurationMs: _length, loop: _loop, speed: _speed, muted: _muted, ...kept } = object;
  const kind = OBJECT_KIND[media.kind];
  const duration = known_duration(media);
  return { ...kept, kind, mediaId: media.id, name: cut_code_points(media.name, MAX_NAME_CHARS), ...(kind !== 'image' && duration !== undefined ? { mediaDurationMs: duration } : {}) };
}

/** The inspector's heading words for a media object's kind. */
export function media_kind_label(kind: OverlayObject['kind']): { readonly title: string; readonly noun: string } {
  if (kind === 'video') return { title: 'Video overlay', noun: 'video overlay' };
  if (kind === 'gif') return { title: 'GIF', noun: 'GIF' };
  return { title: 'Picture', noun: 'picture' };
}

export const is_media_object = (object: Pick<OverlayObject, 'kind'>) => object.kind === 'image' || object.kind === 'gif' || object.kind === 'video';

/** A new width as a share of the frame, 4 % to 100 %, the height following in proportion within 0.01..1. */
export function resized_media(object: OverlayObject, width: number): Pick<OverlayObject, 'width' | 'height'> {
  const next = Math.min(1, Math.max(0.04, width));
  const ratio = object.width > 0 ? object.height / object.width : 1;
  return { width: next, height: Math.min(1, Math.max(0.01, next * ratio)) };
}

/** A border width; a border on a transparent stroke is drawn white. */
export function bordered(object: OverlayObject, width: number): Pick<OverlayObject, 'strokeWidth' | 'stroke'> {
  const strokeWidth = Math.min(40, Math.max(0, Math.round(width)));
  return { strokeWidth, stroke: strokeWidth > 0 && object.stroke === 'transparent' ? '#ffffff' : object.stroke };
}

function with_crop(object: OverlayObject, crop: Crop | undefined): OverlayObject {
  const { crop: _old, ...rest } = object;
  return crop === undefined ? rest : { ...rest, crop };
}

/** The object with one crop edge changed (0 to 45 %); no crop at all when every edge is 0. */
export function cropped(object: OverlayObject, edge: keyof Crop, value: number): OverlayObject {
  const next = { top: 0, right: 0, bottom: 0, left: 0, ...object.crop, [edge]: Math.min(0.45, Math.max(0, value)) };
  return with_crop(object, next.top === 0 && next.right === 0 && next.bottom === 0 && next.left === 0 ? undefined : next);
}

/** The object at a position preset: placed and sized anew, at "Full" without any crop. */
export function positioned(object: OverlayObject, preset: MediaPlacement, frameAspect: number): OverlayObject {
  const aspect = object.height > 0 ? (object.width * frameAspect) / object.height : null;
  const placed = place_media(preset, aspect, frameAspect);
  const moved = { ...object, x: placed.x, y: placed.y, width: placed.width, height: placed.height };
  return preset === 'full' ? with_crop(moved, undefined) : moved;
}

/** The length the trim fields work within: the clip's own, else ten minutes. */
export function trim_limit_ms(object: OverlayObject): number {
  return object.mediaDurationMs !== undefined && object.mediaDurationMs > 0 ? object.mediaDurationMs : UNKNOWN_MEDIA_LENGTH_MS;
}

/** The object with one trim end changed, kept inside the media and at least 100 ms long. */
export function trimmed(object: OverlayObject, edge: 'start' | 'end', ms: number): OverlayObject {
  const limit = trim_limit_ms(object);
  const start = object.trimStartMs ?? 0;
  const end = object.trimEndMs ?? limit;
  const range: TimeRange =
    edge === 'start'
      ? { startMs: Math.max(0, Math.min(Math.round(ms), end - SHORTEST_MS)), endMs: end }
      : { startMs: start, endMs: Math.min(limit, Math.max(Math.round(ms), start + SHORTEST_MS)) };
  const { trimStartMs: _start, trimEndMs: _end, ...rest } = object;
  return { ...rest, ...(range.startMs > 0 ? { trimStartMs: range.startMs } : {}), ...(range.endMs < limit ? { trimEndMs: range.endMs } : {}) };
}

/** The object at a playback speed; 1× stores none. */
export function with_speed(object: OverlayObject, speed: number): OverlayObject {
  const { speed: _old, ...rest } = object;
  return speed === 1 ? rest : { ...rest, speed };
}
