import type { Point, Rect } from './document_types';

// The reading rules shared by the document, its annotations and its background.

export function is_record(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export function finite(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

export function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

/** The value clamped to low..high, or `fallback` when it is not a finite number. */
export function clamped_number(value: unknown, low: number, high: number, fallback: number): number {
  return finite(value) ? clamp(value, low, high) : fallback;
}

/** A point of finite numbers, x within −width..2 × width and y within −height..2 × height. */
export function read_point(value: unknown, width: number, height: number): Point | null {
  if (!is_record(value) || !finite(value.x) || !finite(value.y)) return null;
  return { x: clamp(value.x, -width, 2 * width), y: clamp(value.y, -height, 2 * height) };
}

/** A rectangle read as its corner point and a size of at most 3 × the picture's, turned around when negative. */
export function read_rect(value: unknown, width: number, height: number): Rect | null {
  if (!is_record(value)) return null;
  const corner = read_point(value, width, height);
  if (corner === null || !finite(value.width) || !finite(value.height)) return null;
  const w = Math.min(value.width, 3 * width);
  const h = Math.min(value.height, 3 * height);
  return {
    x: w < 0 ? corner.x + w : corner.x,
    y: h < 0 ? corner.y + h : corner.y,
    width: Math.abs(w),
    height: Math.abs(h),
  };
}

const MARKUP_COLOR = /^#(?:[0-9a-f]{3}|[0-9a-f]{6})$/;
const BACKDROP_COLOR = /^#(?:[0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/;

/** "#" and 3 or 6 hexadecimal digits (either case), in lower case; else the fallback. */
export function read_markup_color(value: unknown, fallback: string): string {
  if (typeof value !== 'string') return fallback;
  const text = value.trim().toLowerCase();
  return MARKUP_COLOR.test(text) ? text : fallback;
}

/** "#" and 3, 4, 6 or 8 hexadecimal digits, in lower case; none otherwise. */
export function read_backdrop_color(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const text = value.trim().toLowerCase();
  return BACKDROP_COLOR.test(text) ? text : null;
}
