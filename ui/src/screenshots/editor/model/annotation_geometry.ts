import type { Point, Rect, ScreenshotAnnotation, StrokeAnnotation, TextAnnotation } from './document_types';
import { is_box, is_line, is_stroke, MAX_STROKE_POINTS } from './document_types';
import { measure_text, type TextMeasurer } from './measure_text';

export type HandleId = 'from' | 'to' | 'nw' | 'n' | 'ne' | 'e' | 'se' | 's' | 'sw' | 'w';

export interface Handle {
  readonly id: HandleId;
  readonly x: number;
  readonly y: number;
}

/** The rectangle with a positive width and height, whichever corner it was spanned from. */
export function normalize_rect(rect: Rect): Rect {
  return {
    x: rect.width < 0 ? rect.x + rect.width : rect.x,
    y: rect.height < 0 ? rect.y + rect.height : rect.y,
    width: Math.abs(rect.width),
    height: Math.abs(rect.height),
  };
}

function rect_between(a: Point, b: Point): Rect {
  return { x: Math.min(a.x, b.x), y: Math.min(a.y, b.y), width: Math.abs(a.x - b.x), height: Math.abs(a.y - b.y) };
}

function points_bounds(points: readonly Point[]): Rect {
  const xs = points.map((point) => point.x);
  const ys = points.map((point) => point.y);
  const x = Math.min(...xs);
  const y = Math.min(...ys);
  return { x, y, width: Math.max(...xs) - x, height: Math.max(...ys) - y };
}

export function text_box(annotation: TextAnnotation, context?: TextMeasurer | null): Rect {
  const measured = measure_text(annotation.text, annotation.size, context);
  const pad_x = annotation.pill ? 0.45 * annotation.size : 0;
  const pad_y = annotation.pill ? 0.22 * annotation.size : 0;
  return { x: annotation.at.x, y: annotation.at.y, width: measured.width + 2 * pad_x, height: measured.height + 2 * pad_y };
}

export function annotation_bounds(annotation: ScreenshotAnnotation, context?: TextMeasurer | null): Rect {
  if (is_line(annotation)) return rect_between(annotation.from, annotation.to);
  if (is_box(annotation)) return normalize_rect(annotation.rect);
  if (is_stroke(annotation)) return points_bounds(annotation.points);
  if (annotation.kind === 'text') return text_box(annotation, context);
  const half = annotation.size / 2;
  return { x: annotation.at.x - half, y: annotation.at.y - half, width: annotation.size, height: annotation.size };
}

export function annotation_handles(annotation: ScreenshotAnnotation): Handle[] {
  if (is_line(annotation)) {
    return [
      { id: 'from', ...annotation.from },
      { id: 'to', ...annotation.to },
    ];
  }
  if (annotation.kind === 'text' || annotation.kind === 'step') return [];
  const { x, y, width, height } = annotation_bounds(annotation);
  const mid_x = x + width / 2;
  const mid_y = y + height / 2;
  return [
    { id: 'nw', x, y },
    { id: 'n', x: mid_x, y },
    { id: 'ne', x: x + width, y },
    { id: 'e', x: x + width, y: mid_y },
    { id: 'se', x: x + width, y: y + height },
    { id: 's', x: mid_x, y: y + height },
    { id: 'sw', x, y: y + height },
    { id: 'w', x, y: mid_y },
  ];
}

function distance_to_segment(p: Point, a: Point, b: Point): number {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const length_squared = dx * dx + dy * dy;
  const t = length_squared === 0 ? 0 : Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / length_squared));
  return Math.hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

function grown(rect: Rect, by: number): Rect {
  return { x: rect.x - by, y: rect.y - by, width: rect.width + 2 * by, height: rect.height + 2 * by };
}

function inside(p: Point, rect: Rect): boolean {
  return p.x >= rect.x && p.x <= rect.x + rect.width && p.y >= rect.y && p.y <= rect.y + rect.height;
}

/** Within `band` of the rectangle's outline: inside it widened by the band, not inside it narrowed by the band. */
function near_outline(p: Point, rect: Rect, band: number): boolean {
  const narrowed = grown(rect, -band);
  const in_narrowed = narrowed.width > 0 && narrowed.height > 0 && p.x > narrowed.x && p.x < narrowed.x + narrowed.width &&
    p.y > narrowed.y && p.y < narrowed.y + narrowed.height;
  return inside(p, grown(rect, band)) && !in_narrowed;
}

/** Whether a press at `point` with `tolerance` hits the markup; `areas` treats outlines as filled. */
export function hit_test_annotation(
  annotation: ScreenshotAnnotation,
  point: Point,
  tolerance: number,
  areas: boolean,
  context?: TextMeasurer | null,
): boolean {
  switch (annotation.kind) {
    case 'arrow':
    case 'line':
    case 'strike':
      return distance_to_segment(point, annotation.from, annotation.to) <= annotation.stroke / 2 + tolerance;
    case 'pen':
    case 'highlight':
      return stroke_distance(annotation, point) <= annotation.stroke / 2 + tolerance;
    case 'rect': {
      const rect = normalize_rect(annotation.rect);
      if (annotation.fill || areas) return inside(point, grown(rect, tolerance));
      return near_outline(point, rect, annotation.stroke / 2 + tolerance);
    }
    case 'ellipse': {
      const rect = normalize_rect(annotation.rect);
      const rx = Math.max(0.5, rect.width / 2);
      const ry = Math.max(0.5, rect.height / 2);
      const d = Math.hypot((point.x - (rect.x + rect.width / 2)) / rx, (point.y - (rect.y + rect.height / 2)) / ry);
      const scale = Math.max(1, Math.min(rect.width, rect.height) / 2);
      if (annotation.fill || areas) return d <= 1 + tolerance / scale;
      return Math.abs(d - 1) <= (annotation.stroke / 2 + tolerance) / scale;
    }
    case 'redact':
    case 'spotlight': {
      const rect = normalize_rect(annotation.rect);
      return areas ? inside(point, grown(rect, tolerance)) : near_outline(point, rect, tolerance);
    }
    case 'text':
      return inside(point, grown(text_box(annotation, context), tolerance));
    case 'step':
      return Math.hypot(point.x - annotation.at.x, point.y - annotation.at.y) <= annotation.size / 2 + tolerance;
  }
}

function stroke_distance(annotation: StrokeAnnotation, point: Point): number {
  const { points } = annotation;
  if (points.length === 1) return Math.hypot(point.x - points[0]!.x, point.y - points[0]!.y);
  let nearest = Infinity;
  for (let index = 1; index < points.length; index += 1) {
    nearest = Math.min(nearest, distance_to_segment(point, points[index - 1]!, points[index]!));
  }
  return nearest;
}

/** The last markup in the list (the one drawn on top) that a press hits; none when none is. */
export function topmost_annotation_at(
  annotations: readonly ScreenshotAnnotation[],
  point: Point,
  tolerance: number,
  areas: boolean,
  context?: TextMeasurer | null,
): ScreenshotAnnotation | null {
  for (let index = annotations.length - 1; index >= 0; index -= 1) {
    const annotation = annotations[index]!;
    if (hit_test_annotation(annotation, point, tolerance, areas, context)) return annotation;
  }
  return null;
}

const moved = (point: Point, dx: number, dy: number): Point => ({ x: point.x + dx, y: point.y + dy });

export function move_annotation(annotation: ScreenshotAnnotation, dx: number, dy: number): ScreenshotAnnotation {
  if (dx === 0 && dy === 0) return annotation;
  const a = annotation;
  if (is_line(a)) return { ...a, from: moved(a.from, dx, dy), to: moved(a.to, dx, dy) };
  if (is_box(a)) return { ...a, rect: { ...a.rect, x: a.rect.x + dx, y: a.rect.y + dy } };
  if (is_stroke(a)) return { ...a, points: a.points.map((point) => moved(point, dx, dy)) };
  return { ...a, at: moved(a.at, dx, dy) };
}

/** The rectangle with the edges that a handle names moved to the point, its ratio kept when asked. */
export function resize_rect(rect: Rect, handle: HandleId, point: Point, keep_aspect: boolean): Rect {
  const start = normalize_rect(rect);
  let left = start.x;
  let top = start.y;
  let right = start.x + start.width;
  let bottom = start.y + start.height;
  const moves_w = handle.includes('w');
  const moves_e = handle.includes('e');
  const moves_n = handle.includes('n');
  const moves_s = handle.includes('s');
  if (moves_w) left = point.x;
  if (moves_e) right = point.x;
  if (moves_n) top = point.y;
  if (moves_s) bottom = point.y;
  if (keep_aspect && start.height > 0) {
    const ratio = start.width / start.height;
    const sides = Number(moves_w || moves_e) + Number(moves_n || moves_s);
    if (sides === 1 && (moves_w || moves_e)) {
      const height = Math.abs(right - left) / ratio;
      const centre = start.y + start.height / 2;
      top = centre - height / 2;
      bottom = centre + height / 2;
    } else if (sides === 1) {
      const width = Math.abs(bottom - top) * ratio;
      const centre = start.x + start.width / 2;
      left = centre - width / 2;
      right = centre + width / 2;
    } else if (sides === 2) {
      // The corner opposite the handle stays; the larger of the two proposals wins.
      const anchor_x = moves_w ? start.x + start.width : start.x;
      const anchor_y = moves_n ? start.y + start.height : start.y;
      const proposed_w = Math.abs(point.x - anchor_x);
      const proposed_h = Math.abs(point.y - anchor_y);
      const width = Math.max(proposed_w, proposed_h * ratio);
      const height = width / ratio;
      const sign_x = point.x >= anchor_x ? 1 : -1;
      const sign_y = point.y >= anchor_y ? 1 : -1;
      left = anchor_x;
      right = anchor_x + sign_x * width;
      top = anchor_y;
      bottom = anchor_y + sign_y * height;
    }
  }
  return normalize_rect({ x: left, y: top, width: right - left, height: bottom - top });
}

/** The markup with one of its handles dragged to the point. */
export function drag_handle(annotation: ScreenshotAnnotation, handle: HandleId, point: Point, keep_aspect: boolean): ScreenshotAnnotation {
  const a = annotation;
  if (is_line(a)) {
    if (handle === 'from') return { ...a, from: point };
    if (handle === 'to') return { ...a, to: point };
    return annotation;
  }
  if (is_box(a)) return { ...a, rect: resize_rect(a.rect, handle, point, keep_aspect) };
  if (is_stroke(a)) {
    const from = annotation_bounds(a);
    const to = resize_rect(from, handle, point, keep_aspect);
    const scale_x = from.width === 0 ? 1 : to.width / from.width;
    const scale_y = from.height === 0 ? 1 : to.height / from.height;
    const points = a.points.map((p) => ({ x: to.x + (p.x - from.x) * scale_x, y: to.y + (p.y - from.y) * scale_y }));
    return { ...a, points };
  }
  return annotation;
}

/** The point turned about the start to the nearest multiple of 45°, at the same distance. */
export function snap_angle(start: Point, point: Point): Point {
  const distance = Math.hypot(point.x - start.x, point.y - start.y);
  const step = Math.PI / 4;
  const angle = Math.round(Math.atan2(point.y - start.y, point.x - start.x) / step) * step;
  const snapped = (value: number) => (Math.abs(value) < 1e-9 ? 0 : value);
  return { x: start.x + snapped(distance * Math.cos(angle)), y: start.y + snapped(distance * Math.sin(angle)) };
}

/** The rectangle spanned by two points; with `square`, a square of the larger side towards the point. */
export function drag_rect(start: Point, point: Point, square: boolean): Rect {
  if (!square) return rect_between(start, point);
  const side = Math.max(Math.abs(point.x - start.x), Math.abs(point.y - start.y));
  const x = point.x >= start.x ? start.x : start.x - side;
  const y = point.y >= start.y ? start.y : start.y - side;
  return { x, y, width: side, height: side };
}

/** The stroke thinned: its first point, each inner point at least `minimum` from the last kept, its last point. */
export function simplify_stroke(points: readonly Point[], minimum: number): Point[] {
  if (points.length <= 2) return points.slice();
  const kept: Point[] = [points[0]!];
  for (let index = 1; index < points.length - 1; index += 1) {
    const last = kept[kept.length - 1]!;
    const point = points[index]!;
    if (Math.hypot(point.x - last.x, point.y - last.y) >= minimum) kept.push(point);
  }
  kept.push(points[points.length - 1]!);
  if (kept.length <= MAX_STROKE_POINTS) return kept;
  return [...kept.slice(0, MAX_STROKE_POINTS - 1), kept[kept.length - 1]!];
}

/** Whether a drawn markup is worth keeping, rather than the trace of a click. */
export function is_meaningful_annotation(annotation: ScreenshotAnnotation, minimum = 3): boolean {
  if (annotation.kind === 'text') return annotation.text.trim() !== '';
  if (annotation.kind === 'step') return true;
  if (is_line(annotation)) return Math.hypot(annotation.to.x - annotation.from.x, annotation.to.y - annotation.from.y) >= minimum;
  if (is_stroke(annotation)) return annotation.points.length > 1;
  const rect = normalize_rect(annotation.rect);
  return rect.width >= minimum && rect.height >= minimum;
}
