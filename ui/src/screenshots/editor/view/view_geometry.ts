import type { Size } from '../model/document_types';

export type Zoom = 'fit' | number;

const FIT_MARGIN = 64;
const ZOOM_STEPS = [0.1, 0.25, 0.33, 0.5, 0.67, 0.75, 1, 1.5, 2, 3, 4, 6, 8];
const WHEEL_MIN = 0.05;
const WHEEL_MAX = 8;
const MAX_PREVIEW_PIXELS = 36_000_000;

/** The zoom at which the content fits the visible area with 32 points around it, never above 100 %. */
export function fit_zoom(visible: Size, content: Size): number {
  return Math.max(0.02, Math.min(1, (visible.width - FIT_MARGIN) / content.width, (visible.height - FIT_MARGIN) / content.height));
}

export function zoom_in(current: number): number {
  return ZOOM_STEPS.find((step) => step > current + 0.001) ?? current;
}

export function zoom_out(current: number): number {
  return [...ZOOM_STEPS].reverse().find((step) => step < current - 0.001) ?? current;
}

/** Ctrl or Super with the wheel: a smooth zoom within 5 % and 800 %. */
export function wheel_zoom(current: number, delta: number): number {
  return Math.min(WHEEL_MAX, Math.max(WHEEL_MIN, current * Math.exp(-0.01 * delta)));
}

/** The preview's render scale: matched to the screen in quarter steps, 0.25 to 1, at most about 36 million pixels. */
export function render_scale(zoom: number, device_pixel_ratio: number, content: Size): number {
  return Math.min(1, Math.max(0.25, Math.ceil(zoom * device_pixel_ratio * 4) / 4), Math.sqrt(MAX_PREVIEW_PIXELS / (content.width * content.height)));
}
