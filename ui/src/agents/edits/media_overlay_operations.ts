// Pictures, GIFs and video clips of the library's media placed over the recording.
import { aspect_ratio } from '../../edit_model/look/output_aspect';
import { default_media_length, MEDIA_PLACEMENTS, place_media, type MediaPlacement } from '../../edit_model/overlays/media_placement';
import type { Crop, ItemAnimation, MediaShadow, ObjectKind, OverlayObject, WorkingEditState } from '../../edit_model/state/edit_state_types';
import { cut_code_points, is_record, round_to } from '../../edit_model/state/edit_values';
import { is_media_id, MAX_OVERLAY_MEDIA_MS } from '../../edit_model/state/object_normalize';
import { range_text, read_choice, read_colour, read_flag, read_item_id, read_time, type OperationInput } from './edit_arguments';
import { MediaOpError } from './edit_error';
import { with_state, type EditContext, type EditOperation, type OverlayMediaInfo } from './edit_operation';
import { add_placed, moved } from './item_operations';
import { top_z_index } from '../../edit_model/overlays/object_order';
import { is_media_overlay } from './object_operations';
import { read_animation, MEDIA_ANIMATION_TYPES } from './text_style_keys';
import { check_unlocked, read_track_id } from './track_placement';

export const SIGN_IN_FOR_MEDIA =
  'Media items need the media shelf: sign in to Vantorix (Vantorix Desktop: Settings → Vantorix account) so media_list can list it.';
const CROP_RULE = 'crop must be an object such as {"top":0.1,"right":0,"bottom":0.1,"left":0} (fractions of the media)';
const SHADOW_RULE = 'shadow must be true, false or {"blur":24,"offsetY":8,"color":"#00000080"}';
const DEFAULT_SHADOW: MediaShadow = { blur: 24, offsetY: 8, color: '#00000080' };
const KIND_OF_MEDIA: Readonly<Record<string, ObjectKind>> = { picture: 'image', gif: 'gif', video: 'video' };
const LABELS: Readonly<Record<string, string>> = { image: 'picture', gif: 'GIF', video: 'video overlay' };

function between(input: OperationInput, key: string, min: number, max: number): number | undefined {
  const value = input[key];
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'number' || !Number.isFinite(value)) throw new MediaOpError(`${key} must be a number`);
  if (value < min || value > max) throw new MediaOpError(`${key} must be between ${min} and ${max}`);
  return value;
}

/** The media a call looked up for an id, with the refusals of a missing shelf, an unknown id or audio. */
function library_media(id: string, context: EditContext): OverlayMediaInfo & { kind: 'picture' | 'gif' | 'video' } {
  if (context.overlayMedia === undefined) throw new MediaOpError(SIGN_IN_FOR_MEDIA);
  const media = context.overlayMedia.get(id);
  if (media === undefined) throw new MediaOpError(`No picture, GIF or video clip "${id}" in this library's Media. media_list lists them, and media_upload_url adds one.`);
  if (media.kind === 'audio') throw new MediaOpError(`"${media.name}" is audio. Use timeline_add_audio for audio.`);
  return media as OverlayMediaInfo & { kind: 'picture' | 'gif' | 'video' };
}

function read_media_id(input: OperationInput): string | undefined {
  const value = input.mediaId;
  if (value === undefined || value === null) return undefined;
  if (!is_media_id(value)) throw new MediaOpError('mediaId must be a media id from media_list');
  return value;
}

function frame_aspect(state: WorkingEditState, context: EditContext): number {
  return state.outputAspect !== undefined ? aspect_ratio(state.outputAspect) : (context.sourceAspect ?? 16 / 9);
}

function read_crop(input: OperationInput): Crop | null | undefined {
  const value = input.crop;
  if (value === undefined || value === null) return undefined;
  if (!is_record(value)) throw new MediaOpError(CROP_RULE);
  const side = (key: string) => {
    const edge = value[key] ?? 0;
    if (typeof edge !== 'number' || !Number.isFinite(edge) || edge < 0 || edge > 0.45) throw new MediaOpError(CROP_RULE);
    return round_to(edge, 4);
  };
  const crop = { top: side('top'), right: side('right'), bottom: side('bottom'), left: side('left') };
  return crop.top || crop.right || crop.bottom || crop.left ? crop : null;
}

function read_shadow(input: OperationInput): MediaShadow | null | undefined {
  const value = input.shadow;
  if (value === undefined || value === null) return undefined;
  if (value === true) return DEFAULT_SHADOW;
  if (value === false) return null;
  if (!is_record(value)) throw new MediaOpError(SHADOW_RULE);
  const blur = between(value, 'blur', 0, 80) ?? DEFAULT_SHADOW.blur;
  const offsetY = between(value, 'offsetY', -40, 40) ?? DEFAULT_SHADOW.offsetY;
  return { blur, offsetY, color: read_colour(value, 'color') ?? DEFAULT_SHADOW.color };
}

type Editable = Record<string, unknown> & { -readonly [K in keyof OverlayObject]: OverlayObject[K] };

function set_or_drop(object: Record<string, unknown>, key: keyof OverlayObject, value: unknown): void {
  if (value === undefined) return;
  if (value === null) delete object[key];
  else object[key] = value;
}

/** The fields every media overlay takes, laid over the object; time fields only for GIFs and clips. */
function with_media_fields(base: OverlayObject, input: OperationInput): OverlayObject {
  const object = { ...base } as Editable;
  object.x = between(input, 'x', 0, 1) ?? object.x;
  object.y = between(input, 'y', 0, 1) ?? object.y;
  object.width = between(input, 'width', 0.01, 1) ?? object.width;
  object.height = between(input, 'height', 0.01, 1) ?? object.height;
  object.rotation = between(input, 'rotation', -360, 360) ?? object.rotation;
  object.opacity = between(input, 'opacity', 0, 1) ?? object.opacity;
  const radius = between(input, 'cornerRadius', 0, 0.5);
  set_or_drop(object, 'cornerRadius', radius === undefined ? undefined : radius === 0 ? null : radius);
  set_or_drop(object, 'crop', read_crop(input));
  set_or_drop(object, 'shadow', read_shadow(input));
  const borderColor = read_colour(input, 'borderColor', true);
  const borderWidth = between(input, 'borderWidth', 0, 40);
  if (borderColor !== undefined) object.stroke = borderColor;
  if (borderWidth !== undefined) {
    object.strokeWidth = borderWidth;
    if (borderWidth > 0 && object.stroke === 'transparent') object.stroke = '#ffffff';
  }
  const animation: ItemAnimation | undefined = read_animation(input, base.animation, MEDIA_ANIMATION_TYPES);
  set_or_drop(object, 'animation', animation ?? null);

  const timeKeys = ['trimStartMs', 'trimEndMs', 'loop', 'speed', 'muted'];
  if (object.kind === 'image') {
    const given = timeKeys.find((key) => input[key] !== undefined && input[key] !== null);
    if (given !== undefined) throw new MediaOpError(`${given} is for GIFs and video overlays; a picture has no time of its own`);
    return object as OverlayObject;
  }
  const length = object.mediaDurationMs ?? MAX_OVERLAY_MEDIA_MS;
  const trimStart = between(input, 'trimStartMs', 0, length);
  if (trimStart !== undefined) set_or_drop(object, 'trimStartMs', trimStart === 0 ? null : Math.round(trimStart));
  const trimEnd = between(input, 'trimEndMs', 1, length);
  if (trimEnd !== undefined) {
    if (trimEnd <= (object.trimStartMs ?? 0)) throw new MediaOpError('trimEndMs must be after trimStartMs');
    object.trimEndMs = Math.round(trimEnd);
  }
  const loop = read_flag(input, 'loop');
  set_or_drop(object, 'loop', loop === undefined ? undefined : loop ? true : null);
  const speed = between(input, 'speed', 0.25, 4);
  set_or_drop(object, 'speed', speed === undefined ? undefined : round_to(speed, 3) === 1 ? null : round_to(speed, 3));
  const muted = read_flag(input, 'muted');
  if (muted !== undefined && object.kind !== 'video') throw new MediaOpError('muted is for video overlays; GIFs have no sound');
  set_or_drop(object, 'muted', muted === undefined ? undefined : muted ? true : null);
  return object as OverlayObject;
}

function placement_of(input: OperationInput): MediaPlacement | undefined {
  return read_choice(input, 'preset', MEDIA_PLACEMENTS);
}

const timeline_add_media: EditOperation = (edit, input, context) => {
  const mediaId = read_media_id(input);
  if (mediaId === undefined) throw new MediaOpError("mediaId is required (media_list lists the library's pictures, GIFs and video clips)");
  const media = library_media(mediaId, context);
  const kind = KIND_OF_MEDIA[media.kind] as ObjectKind;
  const state = edit.editState;
  const id = read_item_id(input, 'id', 'id may contain only letters, numbers, and . _ : ~ - (up to 80)') ?? context.makeId(kind);
  if (state.objects.some((object) => object.id === id)) throw new MediaOpError(`An object with id "${id}" already exists; use timeline_update_media`);
  const startMs = Math.min(context.durationMs, read_time(input, 'startMs') ?? 0);
  const endMs = Math.min(context.durationMs, read_time(input, 'endMs') ?? startMs + default_media_length(kind, media.durationMs));
  if (endMs - startMs < 100) throw new MediaOpError('The item must last at least 0.1 s inside the recording (endMs after startMs)');
  const preset = placement_of(input) ?? (kind === 'video' ? 'pip-bottom-right' : 'center');
  const mediaAspect = media.width !== null && media.height !== null && media.width > 0 && media.height > 0 ? media.width / media.height : 16 / 9;
  const name = cut_code_points(media.name, 120);
  const base: OverlayObject = {
    id,
    kind,
    startMs,
    endMs,
    ...place_media(preset, mediaAspect, frame_aspect(state, context)),
    rotation: 0,
    opacity: 1,
    zIndex: top_z_index(state.objects),
    fill: 'transparent',
    stroke: 'transparent',
    strokeWidth: 0,
    mediaId,
    ...(name !== '' ? { name } : {}),
    ...(kind === 'video' ? { cornerRadius: 0.08 } : {}),
    ...(kind !== 'image' && media.durationMs !== null && media.durationMs > 0 ? { mediaDurationMs: Math.round(media.durationMs) } : {}),
  };
  const object = with_media_fields(base, input);
  const placed = add_placed(edit, { group: 'object', id }, object, read_track_id(input));
  return {
    project: with_state(edit, placed.state),
    summary: `Added ${LABELS[kind]} "${cut_code_points(media.name, 60)}" ${range_text(object)}${placed.text}`,
    id,
  };
};

/** The object with other media: its kind may change, and its time settings go with the old file. */
function swapped(object: OverlayObject, mediaId: string, context: EditContext): OverlayObject {
  const media = library_media(mediaId, context);
  const { trimStartMs: _s, trimEndMs: _e, mediaDurationMs: _d, loop: _l, speed: _p, muted: _m, ...rest } = object;
  const kind = KIND_OF_MEDIA[media.kind] as ObjectKind;
  const name = cut_code_points(media.name, 120);
  return {
    ...rest,
    kind,
    mediaId,
    ...(name !== '' ? { name } : {}),
    ...(kind !== 'image' && media.durationMs !== null && media.durationMs > 0 ? { mediaDurationMs: Math.round(media.durationMs) } : {}),
  };
}

const timeline_update_media: EditOperation = (edit, input, context) => {
  const id = read_item_id(input);
  if (id === undefined) throw new MediaOpError('id is required (timeline_list_tracks lists the items)');
  const state = edit.editState;
  const existing = state.objects.find((object) => object.id === id);
  if (existing === undefined || !is_media_overlay(existing)) {
    throw new MediaOpError(`No picture, GIF or video overlay with id "${id}". timeline_list_tracks lists the items.`);
  }
  const ref = { group: 'object' as const, id };
  check_unlocked(state, ref);
  const mediaId = read_media_id(input);
  let object = mediaId !== undefined && mediaId !== existing.mediaId ? swapped(existing, mediaId, context) : existing;
  const preset = placement_of(input);
  if (preset !== undefined) {
    const frame = frame_aspect(state, context);
    object = { ...object, ...place_media(preset, (object.width * frame) / object.height, frame) };
  }
  object = with_media_fields(object, input);
  const changed = with_state(edit, { ...state, objects: state.objects.map((entry) => (entry.id === id ? object : entry)) });
  const placed = moved(changed, ref, object, input, context);
  return {
    project: with_state(edit, placed?.state ?? changed.editState),
    summary: `Updated ${LABELS[object.kind]} ${id}${placed?.madeTrack === true ? placed.text : ''}`,
    id,
  };
};

export const MEDIA_OPERATIONS = { timeline_add_media, timeline_update_media } as const;

/** The valid media ids named by the media operations of a list, at most 50 distinct ones. */
export function media_ids_named(operations: readonly unknown[]): string[] {
  const ids: string[] = [];
  for (const operation of operations) {
    if (!is_record(operation) || (operation.type !== 'timeline_add_media' && operation.type !== 'timeline_update_media')) continue;
    if (is_media_id(operation.mediaId) && !ids.includes(operation.mediaId)) ids.push(operation.mediaId);
    if (ids.length === 50) break;
  }
  return ids;
}
