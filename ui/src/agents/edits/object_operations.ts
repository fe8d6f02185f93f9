// Drawn objects: boxes, circles, arrows, callouts and uploaded graphics.
import { top_z_index } from '../../edit_model/overlays/object_order';
import type { ObjectKind, OverlayObject } from '../../edit_model/state/edit_state_types';
import { range_text, read_choice, read_colour, read_fraction, read_item_id, read_number, read_range, read_text } from './edit_arguments';
import { McpEditError } from './edit_error';
import { with_state, type EditOperation } from './edit_operation';
import { remove_by_id, upsert } from './cut_operations';

const DRAWN_KINDS = ['rectangle', 'ellipse', 'arrow', 'callout', 'image'] as const;
const MEDIA_KINDS: readonly ObjectKind[] = ['gif', 'video'];

/** A picture, GIF or video overlay from the library's media. */
export function is_media_overlay(object: OverlayObject): boolean {
  return MEDIA_KINDS.includes(object.kind) || (object.kind === 'image' && object.mediaId !== undefined);
}

const upsert_object: EditOperation = (edit, input, context) => {
  const state = edit.editState;
  const wanted = read_item_id(input);
  const existing = wanted !== undefined ? state.objects.find((object) => object.id === wanted) : undefined;
  if (existing !== undefined && is_media_overlay(existing)) {
    throw new McpEditError(`"${existing.id}" is a picture, GIF or video overlay from Media; change it with timeline_update_media`);
  }
  const kind = read_choice(input, 'kind', DRAWN_KINDS) ?? existing?.kind;
  if (kind === undefined) throw new McpEditError('kind is required for a new object (rectangle, ellipse, arrow, callout, image)');
  const range = read_range(input, context.durationMs, existing);
  const assetId = read_text(input, 'assetId', 80) ?? existing?.assetId;
  if (kind === 'image') {
    if (assetId === undefined) throw new McpEditError("Image objects need an assetId from get_video's graphicAssets. Upload graphics in the editor.");
    if (!context.assetIds.has(assetId)) throw new McpEditError(`No graphic asset "${assetId}" on this video. get_video lists graphicAssets.`);
  }
  const image = kind === 'image';
  const callout = kind === 'callout';
  const text = read_text(input, 'text') ?? existing?.text ?? (callout ? 'Add your callout' : undefined);
  const textColor = read_colour(input, 'textColor') ?? existing?.textColor ?? (callout ? '#ffffff' : undefined);
  const fontSize = read_number(input, 'fontSize', { min: 10, max: 200 }) ?? existing?.fontSize ?? (callout ? 32 : undefined);
  const object: OverlayObject = {
    ...existing,
    id: wanted ?? context.makeId('object'),
    kind,
    ...range,
    x: read_fraction(input, 'x') ?? existing?.x ?? 0.5,
    y: read_fraction(input, 'y') ?? existing?.y ?? 0.5,
    width: read_fraction(input, 'width') ?? existing?.width ?? (kind === 'arrow' ? 0.3 : 0.24),
    height: read_fraction(input, 'height') ?? existing?.height ?? (kind === 'arrow' ? 0.1 : 0.2),
    rotation: read_number(input, 'rotation', { min: -360, max: 360 }) ?? existing?.rotation ?? 0,
    opacity: read_fraction(input, 'opacity') ?? existing?.opacity ?? 1,
    zIndex: read_number(input, 'zIndex', { min: -100, max: 100, integer: true }) ?? existing?.zIndex ?? top_z_index(state.objects),
    fill: read_colour(input, 'fill', true) ?? existing?.fill ?? (image ? 'transparent' : callout ? '#111827dd' : '#2563eb33'),
    stroke: read_colour(input, 'stroke', true) ?? existing?.stroke ?? (image ? 'transparent' : '#2563eb'),
    strokeWidth: read_number(input, 'strokeWidth', { min: 0, max: 32 }) ?? existing?.strokeWidth ?? (image ? 0 : 3),
    ...(text !== undefined ? { text } : {}),
    ...(textColor !== undefined ? { textColor } : {}),
    ...(fontSize !== undefined ? { fontSize } : {}),
    ...(assetId !== undefined ? { assetId } : {}),
  };
  return {
    project: with_state(edit, { ...state, objects: upsert(state.objects, object) }),
    summary: `${existing !== undefined ? 'Updated' : 'Added'} ${kind} ${range_text(range)}`,
    id: object.id,
  };
};

const remove_object: EditOperation = (edit, input) => {
  const id = read_item_id(input);
  if (id === undefined) throw new McpEditError('id is required');
  const state = edit.editState;
  return { project: with_state(edit, { ...state, objects: remove_by_id(state.objects, id, 'object') }), summary: `Removed object ${id}` };
};

export const OBJECT_OPERATIONS = { upsert_object, remove_object } as const;
