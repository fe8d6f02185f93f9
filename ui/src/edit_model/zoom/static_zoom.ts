import type { Rect } from '../../common/frame_paint';
import { clamp } from '../state/edit_values';

/** A scale about the output's origin followed by a translation, in output pixels. */
export interface ViewTransform {
  readonly scale: number;
  readonly translateX: number;
  readonly translateY: number;
}

export const IDENTITY_TRANSFORM: ViewTransform = { scale: 1, translateX: 0, translateY: 0 };

function axis(origin: number, size: number, focus: number, k: number, clipStart: number, clipSize: number): number {
  const point = origin + focus * size;
  const scaled = size * k;
  const unclamped = point - focus * scaled;
  // A screen larger than the clip keeps covering it; a smaller one stays inside it.
  const [low, high] = scaled >= clipSize ? [clipStart + clipSize - scaled, clipStart] : [clipStart, clipStart + clipSize - scaled];
  const placed = unclamped < low ? low : unclamped > high ? high : unclamped;
  return placed - origin * k;
}

/**
 * The transform of a zoom when the output keeps the whole frame: the focus point stays where it
 * is, shifted only as far as needed for no empty area to show inside the clip rectangle.
 */
export function static_zoom_transform(
  zoom: { readonly x?: number; readonly y?: number; readonly scale?: number } | null | undefined,
  focus: Rect,
  clip: Rect,
): ViewTransform {
  if (zoom === null || zoom === undefined || typeof zoom.scale !== 'number' || !(zoom.scale > 0)) return IDENTITY_TRANSFORM;
  const k = Math.max(1, zoom.scale);
  return {
    scale: k,
    translateX: axis(focus.x, focus.width, clamp(zoom.x, 0, 1, 0.5), k, clip.x, clip.width),
    translateY: axis(focus.y, focus.height, clamp(zoom.y, 0, 1, 0.5), k, clip.y, clip.height),
  };
}

/** The point a transform leaves in place, as fractions of width × height; the centre for scale 1. */
export function transform_origin(transform: ViewTransform, width: number, height: number): { readonly x: number; readonly y: number } {
  if (Math.abs(transform.scale - 1) < 1e-9) return { x: 0.5, y: 0.5 };
  const fixed = (translate: number, size: number) => translate / (1 - transform.scale) / size;
  return { x: fixed(transform.translateX, width), y: fixed(transform.translateY, height) };
}
