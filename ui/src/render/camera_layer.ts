import { draw_frame_shadow, rounded_rect_path, type FrameShadow, type Rect } from '../common/frame_paint';
import type { CameraPlacement } from '../edit_model/state/edit_state_types';
import { bubble_radius, camera_bubble } from './camera_layout';
import { at_1080p } from './frame_geometry';
import { draw_picture } from './picture_draw';
import type { CutoutRenderer, LayoutFrame, Picture } from './render_types';
import { picture_size, UNKNOWN_CAMERA_SIZE } from './source_facts';

export const INVISIBLE = 0.001;

/** The largest centred part of a picture with the aspect of `destination`. */
export function centred_source(picture: { width: number; height: number }, destination: Rect): Rect {
  const aspect = destination.width / Math.max(1e-6, destination.height);
  const width = Math.min(picture.width, picture.height * aspect);
  const height = width / aspect;
  return { x: (picture.width - width) / 2, y: (picture.height - height) / 2, width, height };
}

/** How the camera layer draws its picture: where, from which part of the picture, in what shape and how strongly. */
export interface CameraPictureLayout {
  readonly destination: Rect;
  readonly source: Rect;
  readonly radius: number;
  readonly opacity: number;
  /** The share drawn as the cut-out (0 without one). */
  readonly cutoutShare: number;
  readonly mirror: boolean;
  /** The border's width in frame pixels; 0 for none. */
  readonly border: number;
  readonly borderColor: string;
}

/**
 * The camera layer's layout: with a layout frame where it puts the camera (and the cut-out share),
 * without one the plain bubble (centred square of the picture, shape, mirror and border). Null
 * when the camera is not drawn.
 */
export function camera_picture_layout(
  picture: Picture | null | undefined,
  camera: CameraPlacement | null | undefined,
  width: number,
  height: number,
  layout: LayoutFrame | null,
  cutout: CutoutRenderer | null | undefined,
): CameraPictureLayout | null {
  if (camera === null || camera === undefined || picture === null || picture === undefined) return null;
  if (layout === null ? !camera.visible : layout.cameraOpacity <= INVISIBLE) return null;
  const destination = layout?.cameraRect ?? camera_bubble(camera, width, height);
  const size = picture_size(picture, UNKNOWN_CAMERA_SIZE);
  const square = Math.min(size.width, size.height);
  const source =
    layout !== null ? centred_source(size, destination) : { x: (size.width - square) / 2, y: (size.height - square) / 2, width: square, height: square };
  return {
    destination,
    source,
    radius: layout?.cameraRadius ?? bubble_radius(camera.shape, destination.width),
    opacity: layout?.cameraOpacity ?? 1,
    cutoutShare: layout !== null && cutout !== null && cutout !== undefined ? layout.cutout : 0,
    mirror: camera.mirror,
    border: at_1080p(camera.strokeWidth, Math.max(1, Math.min(width, height))) * (layout?.strokeScale ?? 1),
    borderColor: camera.strokeColor,
  };
}

/** The camera's border alone, over whatever is drawn. */
export function draw_camera_border(context: CanvasRenderingContext2D, placed: CameraPictureLayout): void {
  if (placed.border <= 0.01) return;
  context.save();
  context.globalAlpha *= placed.opacity;
  rounded_rect_path(context, placed.destination, placed.radius);
  context.lineWidth = placed.border;
  context.strokeStyle = placed.borderColor;
  context.stroke();
  context.restore();
}

/** Draws the camera layer as `camera_picture_layout` lays it out, with its shadow and border. */
export function draw_camera_layer(
  context: CanvasRenderingContext2D,
  picture: Picture | null | undefined,
  camera: CameraPlacement | null | undefined,
  width: number,
  height: number,
  layout: LayoutFrame | null,
  cutout: CutoutRenderer | null | undefined,
  shadow: FrameShadow | null,
): void {
  const placed = camera_picture_layout(picture, camera, width, height, layout, cutout);
  if (placed === null || picture === null || picture === undefined) return;
  const { destination, source, radius, opacity } = placed;
  const share = placed.cutoutShare;

  if (share > INVISIBLE && cutout !== null && cutout !== undefined) {
    context.save();
    rounded_rect_path(context, destination, radius);
    context.clip();
    cutout.draw(context, picture.image, source, destination, { alpha: opacity * share, mirror: placed.mirror });
    context.restore();
    if (share >= 1 - INVISIBLE) return;
  }

  context.save();
  const alpha = context.globalAlpha;
  context.globalAlpha = alpha * opacity * (1 - share);
  draw_frame_shadow(context, destination, radius, shadow);
  context.save();
  rounded_rect_path(context, destination, radius);
  context.clip();
  if (placed.mirror) {
    context.translate(destination.x * 2 + destination.width, 0);
    context.scale(-1, 1);
  }
  draw_picture(context, picture.image, source.x, source.y, source.width, source.height, destination.x, destination.y, destination.width, destination.height);
  context.restore();
  context.globalAlpha = alpha;
  draw_camera_border(context, placed);
  context.restore();
}
