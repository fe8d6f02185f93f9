import type { Point } from '../../common/frame_paint';
import { source_point } from '../../render/point_mapping';
import type { FrameGeometry } from '../../render/render_types';
import { segment_at } from '../actions/layout_choice';
import type { LayoutSegment, WorkingEditState } from '../../edit_model/state/edit_state_types';
import { limit } from '../../edit_model/state/edit_values';
import { IDENTITY_TRANSFORM } from '../../edit_model/zoom/static_zoom';

/**
 * The preview waiting for a point: the focus of a zoom (a new one made at `atMs` when `zoomId` is
 * null, else the named one's new focus) or where a new click pulse at `atMs` appears.
 */
export type Placement =
  | { readonly kind: 'zoom-focus'; readonly zoomId: string | null; readonly atMs: number }
  | { readonly kind: 'click-position'; readonly atMs: number };

export const PLACEMENT_HINTS: Readonly<Record<Placement['kind'], string>> = {
  'zoom-focus': 'Click the point to zoom into',
  'click-position': 'Click where the pointer pulse should appear',
};

/** What the editor says when an item waits for its point in the preview. */
export const ZOOM_WAITS_FOR_FOCUS = 'Click the video where the zoom should point';
export const CLICK_WAITS_FOR_POINT = 'Click the video where the click happens';

interface Box {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

/** A pointer position as fractions of the picture's box, each kept within `low`..`high`. */
export function picture_fraction(clientX: number, clientY: number, box: Box, low = 0, high = 1): Point {
  const axis = (offset: number, size: number) => (size > 0 && Number.isFinite(offset) ? limit(offset / size, low, high) : 0.5);
  return { x: axis(clientX - box.left, box.width), y: axis(clientY - box.top, box.height) };
}

/** Where an Insert tile dropped on the picture lands: away from the very edges. */
export function drop_point(clientX: number, clientY: number, box: Box): Point {
  return picture_fraction(clientX, clientY, box, 0.08, 0.92);
}

/**
 * A zoom's focus from a point of the picture: in fill mode back through the zoom now in effect
 * (the frame follows it), otherwise on the screen as it rests, where a zoom scales about its focus.
 */
export function zoom_focus_point(geometry: FrameGeometry, point: Point): Point {
  return source_point(geometry.fill ? geometry : { ...geometry, zoom: IDENTITY_TRANSFORM }, point);
}

/** A click pulse's point: clicks are points of the recording once an output shape moves it about. */
export function click_point(geometry: FrameGeometry, point: Point, aspectSet: boolean): Point {
  return aspectSet ? source_point(geometry, point) : point;
}

/** A point dragged from `start` by a movement given in fractions of the picture, kept within `low`..`high`. */
export function dragged_point(start: Point, movement: Point, low: number, high: number): Point {
  return { x: limit(start.x + movement.x, low, high), y: limit(start.y + movement.y, low, high) };
}

/** The camera bubble stays this far inside the picture while it is dragged. */
export const CAMERA_DRAG_LIMITS = { low: 0.04, high: 0.96 } as const;

/** Whether the camera can be dragged in the preview: with the camera tool, where no layout replaces the overlay. */
export function camera_draggable(cameraTool: boolean, segments: readonly LayoutSegment[] | undefined, playheadMs: number): boolean {
  return cameraTool && segment_at(segments ?? [], Math.round(playheadMs)) === null;
}

/** What is being dragged on the preview, with where it would go now. */
export type PreviewDrag = { readonly kind: 'object'; readonly id: string; readonly point: Point } | { readonly kind: 'camera'; readonly point: Point };

/** The edit as it shows while something is dragged on the preview: the object or the camera at the pointer. */
export function with_drag(state: WorkingEditState, drag: PreviewDrag | null): WorkingEditState {
  if (drag === null) return state;
  if (drag.kind === 'camera') return state.camera === undefined ? state : { ...state, camera: { ...state.camera, x: drag.point.x, y: drag.point.y } };
  return { ...state, objects: state.objects.map((object) => (object.id === drag.id ? { ...object, x: drag.point.x, y: drag.point.y } : object)) };
}
