import type { Rect } from '../../common/frame_paint';
import type { CameraPlacement, Crop } from '../state/edit_state_types';

/** The largest rectangle of an aspect (width over height) centred in W × H. */
export function fit_rect(aspect: number, width: number, height: number): Rect {
  const fitsWidth = aspect >= width / height;
  const w = fitsWidth ? width : height * aspect;
  const h = fitsWidth ? width / aspect : height;
  return { x: (width - w) / 2, y: (height - h) / 2, width: w, height: h };
}

/** A base rectangle scaled and centred at (x·W, y·H). */
export function screen_rect(base: Rect, width: number, height: number, x: number, y: number, scale: number): Rect {
  const w = base.width * scale;
  const h = base.height * scale;
  return { x: x * width - w / 2, y: y * height - h / 2, width: w, height: h };
}

/** The part of a rectangle a crop leaves, each side a fraction of the rectangle; at least 1 × 1. */
export function apply_crop(rect: Rect, crop: Crop): Rect {
  return {
    x: rect.x + crop.left * rect.width,
    y: rect.y + crop.top * rect.height,
    width: Math.max(1, rect.width * (1 - crop.left - crop.right)),
    height: Math.max(1, rect.height * (1 - crop.top - crop.bottom)),
  };
}

/** Where a side of the given length is centred so that it lies inside [0, size]; centred when longer. */
export function centred_inside(centre: number, side: number, size: number): number {
  if (side >= size) return size / 2;
  return Math.min(size - side / 2, Math.max(side / 2, centre));
}

/** The camera moved so that its square lies inside the frame (centred where it cannot fit). */
export function keep_camera_inside<T extends Pick<CameraPlacement, 'x' | 'y' | 'size'>>(camera: T, width: number, height: number): T {
  const side = Math.max(1, camera.size * Math.min(width, height));
  return { ...camera, x: centred_inside(camera.x * width, side, width) / width, y: centred_inside(camera.y * height, side, height) / height };
}
