import type { CameraPlacement, Crop, ScreenPlacement } from '../model/edit_state_types';
import { fit_rect, keep_camera_inside, screen_rect } from '../model/frame_geometry';

/** A rectangle in percent of the preview frame. */
export interface PercentRect {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

// The preview lays its layers out in a virtual frame 1000 px high, in percent of it.
const FRAME_HEIGHT = 1000;

const CAMERA_RADIUS: Readonly<Record<CameraPlacement['shape'], string>> = { circle: '50%', rounded: '20%', square: '4%' };

/** Where the screen video sits in a frame of `frameAspect` for a source of `sourceAspect`. */
export function screen_box(frameAspect: number, sourceAspect: number, screen: ScreenPlacement): PercentRect {
  const width = FRAME_HEIGHT * frameAspect;
  const base = fit_rect(sourceAspect, width, FRAME_HEIGHT);
  const rect = screen_rect(base, width, FRAME_HEIGHT, screen.x, screen.y, screen.scale);
  return { left: (rect.x / width) * 100, top: (rect.y / FRAME_HEIGHT) * 100, width: (rect.width / width) * 100, height: (rect.height / FRAME_HEIGHT) * 100 };
}

/** The crop as a CSS clip of the screen video, with its corner radius in frame pixels. */
export function crop_clip(crop: Crop, radiusPx: number): string {
  const side = (value: number) => `${(value * 100).toFixed(3)}%`;
  return `inset(${side(crop.top)} ${side(crop.right)} ${side(crop.bottom)} ${side(crop.left)} round ${radiusPx}px)`;
}

/** The camera bubble's square and its corner radius, in percent of the frame. */
export function camera_box(frameAspect: number, camera: CameraPlacement): PercentRect & { readonly radius: string } {
  const width = FRAME_HEIGHT * frameAspect;
  const placed = keep_camera_inside(camera, width, FRAME_HEIGHT);
  const side = placed.size * Math.min(width, FRAME_HEIGHT);
  return {
    left: ((placed.x * width - side / 2) / width) * 100,
    top: ((placed.y * FRAME_HEIGHT - side / 2) / FRAME_HEIGHT) * 100,
    width: (side / width) * 100,
    height: (side / FRAME_HEIGHT) * 100,
    radius: CAMERA_RADIUS[camera.shape],
  };
}
