import { PLACES } from '../common/platform_names';
/**
 * The rectangle operations of the area pickers: drawing, moving, resizing, snapping and nudging an
 * area, in points. Rectangles are {x, y, width, height}; right = x + width, bottom = y + height.
 */

export interface Rect {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

export interface Size {
  readonly width: number;
  readonly height: number;
}

export interface Point {
  readonly x: number;
  readonly y: number;
}

export type Handle = 'nw' | 'n' | 'ne' | 'e' | 'se' | 's' | 'sw' | 'w';

export const HANDLES: readonly Handle[] = ['nw', 'n', 'ne', 'e', 'se', 's', 'sw', 'w'];

export const SNAP_DISTANCE = 8;
export const MIN_RATIO_SIDE = 32;

export interface SnapLines {
  readonly xs: readonly number[];
  readonly ys: readonly number[];
}

export interface ResizeOptions {
  readonly bounds: Rect;
  readonly ratio?: number | null;
  readonly min?: Size;
  readonly max?: Size | null;
}

export interface NudgeOptions extends ResizeOptions {
  readonly resizable: boolean;
}

/** v to the nearest whole number, halves going upwards (2.5 gives 3, −2.5 gives −2). */
export function whole(value: number): number {
  return Math.round(value);
}

/**
 * `value` held within lo .. hi. Computed bounds can cross (an area larger than its room); the
 * upper bound then wins, the same rule the core applies.
 */
export function clampValue(value: number, lo: number, hi: number): number {
  if (hi < lo) return hi;
  return Math.min(Math.max(value, lo), hi);
}

const right = (r: Rect) => r.x + r.width;
const bottom = (r: Rect) => r.y + r.height;

function directions(handle: Handle): { hx: number; hy: number } {
  return {
    hx: handle.includes('e') ? 1 : handle.includes('w') ? -1 : 0,
    hy: handle.includes('s') ? 1 : handle.includes('n') ? -1 : 0,
  };
}

const HANDLE_CURSORS: Readonly<Record<Handle, string>> = {
  n: 'ns-resize',
  s: 'ns-resize',
  e: 'ew-resize',
  w: 'ew-resize',
  nw: 'nwse-resize',
  se: 'nwse-resize',
  ne: 'nesw-resize',
  sw: 'nesw-resize',
};

export function handleCursor(handle: Handle): string {
  return HANDLE_CURSORS[handle];
}

/** The point a handle sits on. */
export function handlePoint(rect: Rect, handle: Handle): Point {
  const { hx, hy } = directions(handle);
  return { x: rect.x + (rect.width * (hx + 1)) / 2, y: rect.y + (rect.height * (hy + 1)) / 2 };
}

function hasRatio(ratio: number | null | undefined): ratio is number {
  return typeof ratio === 'number' && ratio > 0 && Number.isFinite(ratio);
}

export function resizeByHandle(rect: Rect, handle: Handle, dx: number, dy: number, options: ResizeOptions): Rect {
  const { bounds, ratio } = options;
  const min = options.min ?? { width: 1, height: 1 };
  const max = options.max ?? { width: Infinity, height: Infinity };
  const { hx, hy } = directions(handle);
  const ax = hx === 1 ? rect.x : right(rect);
  const ay = hy === 1 ? rect.y : bottom(rect);
  let rw = hx === 1 ? right(bounds) - ax : hx === -1 ? ax - bounds.x : bounds.width;
  let rh = hy === 1 ? bottom(bounds) - ay : hy === -1 ? ay - bounds.y : bounds.height;
  rw = Math.min(rw, max.width);
  rh = Math.min(rh, max.height);
  let w = hx === 0 ? rect.width : rect.width + hx * dx;
  let h = hy === 0 ? rect.height : rect.height + hy * dy;
  if (hasRatio(ratio)) {
    if (hx !== 0 && hy !== 0) w = Math.max(w, h * ratio);
    else if (hx === 0) w = h * ratio;
    w = clampValue(w, Math.max(min.width, min.height * ratio), Math.min(rw, rh * ratio));
    h = w / ratio;
  } else {
    w = clampValue(w, min.width, rw);
    h = clampValue(h, min.height, rh);
  }
  w = Math.min(whole(w), Math.floor(rw));
  h = Math.min(whole(h), Math.floor(rh));
  let x = hx === 1 ? ax : hx === -1 ? ax - w : rect.x + (rect.width - w) / 2;
  let y = hy === 1 ? ay : hy === -1 ? ay - h : rect.y + (rect.height - h) / 2;
  x = whole(clampValue(x, bounds.x, right(bounds) - w));
  y = whole(clampValue(y, bounds.y, bottom(bounds) - h));
  return { x, y, width: w, height: h };
}

export function drawFromDrag(anchor: Point, point: Point, options: ResizeOptions): Rect {
  const handle = `${point.y < anchor.y ? 'n' : 's'}${point.x < anchor.x ? 'w' : 'e'}` as Handle;
  return resizeByHandle({ x: anchor.x, y: anchor.y, width: 0, height: 0 }, handle, point.x - anchor.x, point.y - anchor.y, {
    ...options,
    min: { width: 0, height: 0 },
  });
}

export function moveRect(rect: Rect, dx: number, dy: number, bounds?: Rect | null): Rect {
  let x = rect.x + dx;
  let y = rect.y + dy;
  if (bounds) {
    x = clampValue(x, bounds.x, right(bounds) - rect.width);
    y = clampValue(y, bounds.y, bottom(bounds) - rect.height);
  }
  return { x, y, width: rect.width, height: rect.height };
}

export function fitInBounds(rect: Rect, bounds: Rect): Rect {
  const sized = { ...rect, width: Math.min(rect.width, bounds.width), height: Math.min(rect.height, bounds.height) };
  return moveRect(sized, 0, 0, bounds);
}

export function snapLines(rects: readonly Rect[]): SnapLines {
  return { xs: rects.flatMap((r) => [r.x, right(r)]), ys: rects.flatMap((r) => [r.y, bottom(r)]) };
}

export function snapValue(value: number, lines: readonly number[], threshold = SNAP_DISTANCE): number {
  let best = value;
  let bestDistance = threshold + 0.0001;
  for (const line of lines) {
    const distance = Math.abs(line - value);
    if (distance < bestDistance) {
      best = line;
      bestDistance = distance;
    }
  }
  return best;
}

export function snapSpan(a: number, b: number, lines: readonly number[], threshold = SNAP_DISTANCE): number {
  const da = snapValue(a, lines, threshold) - a;
  const db = snapValue(b, lines, threshold) - b;
  if (da === 0) return db;
  if (db === 0 || Math.abs(da) <= Math.abs(db)) return da;
  return db;
}

export function snapMovedRect(rect: Rect, lines: SnapLines, threshold = SNAP_DISTANCE): Rect {
  return {
    ...rect,
    x: rect.x + snapSpan(rect.x, right(rect), lines.xs, threshold),
    y: rect.y + snapSpan(rect.y, bottom(rect), lines.ys, threshold),
  };
}

export function snapResizeDelta(
  rect: Rect,
  handle: Handle,
  dx: number,
  dy: number,
  lines: SnapLines,
  threshold = SNAP_DISTANCE,
): { dx: number; dy: number } {
  const { hx, hy } = directions(handle);
  const ex = hx === 1 ? right(rect) : rect.x;
  const ey = hy === 1 ? bottom(rect) : rect.y;
  return {
    dx: hx === 0 ? dx : snapValue(ex + dx, lines.xs, threshold) - ex,
    dy: hy === 0 ? dy : snapValue(ey + dy, lines.ys, threshold) - ey,
  };
}

export type ArrowKey = 'ArrowLeft' | 'ArrowRight' | 'ArrowUp' | 'ArrowDown';

export function isArrowKey(key: string): key is ArrowKey {
  return key === 'ArrowLeft' || key === 'ArrowRight' || key === 'ArrowUp' || key === 'ArrowDown';
}

export function nudgeRect(
  rect: Rect,
  key: ArrowKey,
  modifiers: { readonly shift: boolean; readonly alt: boolean },
  options: NudgeOptions,
): Rect {
  const step = modifiers.shift ? 10 : 1;
  const vertical = key === 'ArrowUp' || key === 'ArrowDown';
  const sign = key === 'ArrowLeft' || key === 'ArrowUp' ? -1 : 1;
  if (modifiers.alt) {
    if (!options.resizable) return rect;
    return vertical
      ? resizeByHandle(rect, 's', 0, sign * step, options)
      : resizeByHandle(rect, 'e', sign * step, 0, options);
  }
  return vertical ? moveRect(rect, 0, sign * step, options.bounds) : moveRect(rect, sign * step, 0, options.bounds);
}

function scaleOf(scale: number | null | undefined): number {
  return typeof scale === 'number' && scale > 0 ? scale : 1;
}

export function toPixels(size: Size, scale: number | null | undefined): Size {
  const s = scaleOf(scale);
  return { width: whole(size.width * s), height: whole(size.height * s) };
}

export function toPoints(size: Size, scale: number | null | undefined): Size {
  const s = scaleOf(scale);
  return { width: size.width / s, height: size.height / s };
}

export function centreResize(rect: Rect, size: Size, bounds: Rect): Rect {
  const w = Math.min(size.width, bounds.width);
  const h = Math.min(size.height, bounds.height);
  return fitInBounds(
    { x: whole(rect.x + (rect.width - w) / 2), y: whole(rect.y + (rect.height - h) / 2), width: w, height: h },
    bounds,
  );
}

export function resizeKeepingOrigin(rect: Rect, size: Size, bounds: Rect): Rect {
  return fitInBounds(
    { x: rect.x, y: rect.y, width: Math.min(size.width, bounds.width), height: Math.min(size.height, bounds.height) },
    bounds,
  );
}

export function applyAspectRatio(rect: Rect, ratio: number, bounds: Rect, minimum = MIN_RATIO_SIDE): Rect {
  if (!(ratio > 0)) return rect;
  let w = rect.width;
  let h = w / ratio;
  if (h > rect.height) {
    h = rect.height;
    w = h * ratio;
  }
  if (w < minimum || h < minimum) {
    w = Math.max(w, minimum, minimum * ratio);
    h = w / ratio;
  }
  return centreResize(rect, { width: whole(w), height: whole(h) }, bounds);
}

export function sizeLabel(pixels: Size, scale: number | null | undefined): string {
  const label = `${pixels.width} × ${pixels.height} px`;
  if (!(typeof scale === 'number' && scale > 1)) return label;
  return `${label} (${whole(pixels.width / scale)} × ${whole(pixels.height / scale)} pt on ${PLACES.hidpi})`;
}

export function containsPoint(rect: Rect, point: Point): boolean {
  return point.x >= rect.x && point.x <= right(rect) && point.y >= rect.y && point.y <= bottom(rect);
}

export function overlaps(a: Rect, b: Rect): boolean {
  return a.x < right(b) && b.x < right(a) && a.y < bottom(b) && b.y < bottom(a);
}
