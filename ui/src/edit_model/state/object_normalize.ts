import type { Crop, MediaShadow, ObjectKind, OverlayObject, StickerId } from './edit_state_types';
import { OBJECT_KINDS, STICKER_IDS } from './edit_state_types';
import {
  clamp,
  compare_texts,
  first_entries,
  is_finite_number,
  is_given,
  is_record,
  read_choice,
  read_colour,
  read_id,
  read_text,
  round_to,
  type JsonRecord,
} from './edit_values';
import { normalize_animation } from './text_overlay_normalize';
import { LIST_READ_LIMIT, read_timed } from './timed_normalize';

export const MAX_OBJECTS = 100;
export const MAX_VIDEO_OBJECTS = 20;
/** The longest GIF or video file an overlay refers to. */
export const MAX_OVERLAY_MEDIA_MS = 600_000;

const MEDIA_ID = /^[A-Za-z0-9_;.-]{1,100}$/;

export function is_media_id(value: unknown): value is string {
  return typeof value === 'string' && MEDIA_ID.test(value);
}

function normalize_media_crop(value: unknown): Crop | undefined {
  if (!is_record(value)) return undefined;
  const side = (v: unknown) => round_to(clamp(v, 0, 0.45, 0), 4);
  const crop = { top: side(value.top), right: side(value.right), bottom: side(value.bottom), left: side(value.left) };
  return crop.top || crop.right || crop.bottom || crop.left ? crop : undefined;
}

function normalize_media_shadow(value: unknown): MediaShadow | undefined {
  if (!is_record(value)) return undefined;
  return {
    blur: round_to(clamp(value.blur, 0, 80, 24), 2),
    offsetY: round_to(clamp(value.offsetY, -40, 40, 8), 2),
    color: read_colour(value.color, '#00000080'),
  };
}

/** The members of image, GIF and video objects. */
function media_members(entry: JsonRecord, kind: ObjectKind): Partial<OverlayObject> {
  const name = read_text(entry.name, 120);
  const crop = normalize_media_crop(entry.crop);
  const cornerRadius = round_to(clamp(entry.cornerRadius, 0, 0.5, 0), 4);
  const shadow = normalize_media_shadow(entry.shadow);
  const animation = normalize_animation(entry.animation, true);
  const members: Record<string, unknown> = {
    ...(is_media_id(entry.mediaId) ? { mediaId: entry.mediaId } : {}),
    ...(name !== null ? { name } : {}),
    ...(crop !== undefined ? { crop } : {}),
    ...(cornerRadius > 0 ? { cornerRadius } : {}),
    ...(shadow !== undefined ? { shadow } : {}),
    ...(animation !== undefined ? { animation } : {}),
  };
  if (kind === 'image') return members;

  const duration = is_finite_number(entry.mediaDurationMs) && entry.mediaDurationMs > 0
    ? Math.min(MAX_OVERLAY_MEDIA_MS, Math.round(entry.mediaDurationMs))
    : 0;
  if (duration > 0) members.mediaDurationMs = duration;
  const known = duration > 0 ? duration : MAX_OVERLAY_MEDIA_MS;
  const trimStart = Math.round(clamp(entry.trimStartMs, 0, Math.max(0, known - 1), 0));
  if (trimStart > 0) members.trimStartMs = trimStart;
  if (is_finite_number(entry.trimEndMs)) {
    const trimEnd = Math.round(clamp(entry.trimEndMs, trimStart + 1, known, known));
    if (trimEnd < known) members.trimEndMs = trimEnd;
  }
  if (entry.loop === true) members.loop = true;
  const speed = round_to(clamp(entry.speed, 0.25, 4, 1), 3);
  if (speed !== 1) members.speed = speed;
  if (kind === 'video' && entry.muted === true) members.muted = true;
  return members;
}

function is_admitted(kind: ObjectKind, entry: JsonRecord, assetId: string | null): boolean {
  switch (kind) {
    case 'image':
      return assetId !== null || is_media_id(entry.mediaId);
    case 'gif':
    case 'video':
      return is_media_id(entry.mediaId);
    case 'sticker':
      return read_choice<StickerId>(entry.sticker, STICKER_IDS) !== null;
    default:
      return true;
  }
}

function normalize_object(entry: JsonRecord, id: string, kind: ObjectKind, position: number, duration: number): OverlayObject | null {
  const assetId = read_id(entry.assetId);
  if (!is_admitted(kind, entry, assetId)) return null;
  const times = read_timed(entry, duration);
  if (times === null) return null;
  const text = read_text(entry.text, 500);
  const isMedia = kind === 'image' || kind === 'gif' || kind === 'video';
  const animation = kind === 'sticker' ? normalize_animation(entry.animation) : undefined;
  return {
    id,
    kind,
    ...times,
    x: clamp(entry.x, 0, 1, 0.5),
    y: clamp(entry.y, 0, 1, 0.5),
    width: clamp(entry.width, 0.01, 1, 0.25),
    height: clamp(entry.height, 0.01, 1, 0.2),
    rotation: clamp(entry.rotation, -360, 360, 0),
    opacity: clamp(entry.opacity, 0, 1, 1),
    zIndex: Math.round(clamp(entry.zIndex, -100, 100, position)),
    fill: read_colour(entry.fill, '#2563eb33', true),
    stroke: read_colour(entry.stroke, '#2563eb', true),
    strokeWidth: clamp(entry.strokeWidth, 0, 32, 3),
    ...(text !== null ? { text } : {}),
    ...(is_given(entry.textColor) ? { textColor: read_colour(entry.textColor, '#ffffff') } : {}),
    ...(is_given(entry.fontSize) ? { fontSize: clamp(entry.fontSize, 10, 200, 32) } : {}),
    ...(assetId !== null ? { assetId } : {}),
    ...(kind === 'sticker' ? { sticker: entry.sticker as StickerId } : {}),
    ...(animation !== undefined ? { animation } : {}),
    ...(isMedia ? media_members(entry, kind) : {}),
  };
}

/** Shapes, stickers and media overlays: admitted ones, at most 100, drawn in `zIndex` order. */
export function normalize_objects(value: unknown, duration: number): OverlayObject[] {
  const seen = new Set<string>();
  const objects: OverlayObject[] = [];
  let videos = 0;
  for (const entry of first_entries(value, LIST_READ_LIMIT)) {
    if (objects.length === MAX_OBJECTS) break;
    if (!is_record(entry)) continue;
    const id = read_id(entry.id);
    const kind = read_choice<ObjectKind>(entry.kind, OBJECT_KINDS);
    if (id === null || kind === null || seen.has(id)) continue;
    if (kind === 'video' && videos === MAX_VIDEO_OBJECTS) continue;
    const object = normalize_object(entry, id, kind, objects.length, duration);
    if (object === null) continue;
    seen.add(id);
    if (kind === 'video') videos += 1;
    objects.push(object);
  }
  return objects.sort((a, b) => a.zIndex - b.zIndex || a.startMs - b.startMs || compare_texts(a.id, b.id));
}
