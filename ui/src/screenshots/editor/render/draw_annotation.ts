import { rounded_rect_path } from '../../../common/frame_paint';
import { normalize_rect } from '../model/annotation_geometry';
import type { LineAnnotation, Point, ScreenshotAnnotation, StepAnnotation, StrokeAnnotation, TextAnnotation } from '../model/document_types';
import { markup_font, text_lines } from '../model/measure_text';
import { MARKUP_LINE_HEIGHT } from '../model/vocabulary';
import { contrast_color } from './contrast_color';

export type DrawingContext = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

const SHADOW_COLOR = 'rgba(0, 0, 0, 0.28)';
const HIGHLIGHT_OPACITY = 0.55;

/** A drop shadow sized by `k`; canvas shadows are in device pixels, hence the render scale. */
function set_shadow(context: DrawingContext, k: number, scale: number): void {
  context.shadowColor = SHADOW_COLOR;
  context.shadowBlur = Math.max(1, 0.6 * k) * scale;
  context.shadowOffsetX = 0;
  context.shadowOffsetY = Math.max(0.5, 0.15 * k) * scale;
}

function clear_shadow(context: DrawingContext): void {
  context.shadowColor = 'rgba(0, 0, 0, 0)';
  context.shadowBlur = 0;
  context.shadowOffsetY = 0;
}

/** A smooth path: quadratic curves through the midpoints, each inner point a control point. */
export function smooth_path(context: DrawingContext, points: readonly Point[]): void {
  const first = points[0];
  if (first === undefined) return;
  context.beginPath();
  context.moveTo(first.x, first.y);
  if (points.length === 1) {
    context.lineTo(first.x + 0.01, first.y);
    return;
  }
  for (let index = 1; index < points.length - 1; index += 1) {
    const point = points[index]!;
    const next = points[index + 1]!;
    context.quadraticCurveTo(point.x, point.y, (point.x + next.x) / 2, (point.y + next.y) / 2);
  }
  const last = points[points.length - 1]!;
  context.lineTo(last.x, last.y);
}

/** The arrow's outline: a thin tail widening into the shaft and the head. */
export function arrow_outline(from: Point, to: Point, stroke: number): Point[] {
  const length = Math.hypot(to.x - from.x, to.y - from.y) || 1;
  const u = { x: (to.x - from.x) / length, y: (to.y - from.y) / length };
  const n = { x: -u.y, y: u.x };
  const head = Math.min(0.6 * length, Math.max(10, 4.2 * stroke));
  const a = Math.max(8, 3.4 * stroke) / 2;
  const b = Math.max(0.5, 0.25 * stroke);
  const c = stroke / 2 + 0.5;
  const base = { x: to.x - u.x * head, y: to.y - u.y * head };
  const neck = { x: to.x - u.x * 0.82 * head, y: to.y - u.y * 0.82 * head };
  const along = (p: Point, k: number) => ({ x: p.x + n.x * k, y: p.y + n.y * k });
  return [along(from, b), along(neck, c), along(base, a), to, along(base, -a), along(neck, -c), along(from, -b)];
}

function draw_arrow(context: DrawingContext, annotation: LineAnnotation, scale: number): void {
  set_shadow(context, annotation.stroke, scale);
  context.beginPath();
  arrow_outline(annotation.from, annotation.to, annotation.stroke).forEach((point, index) =>
    index === 0 ? context.moveTo(point.x, point.y) : context.lineTo(point.x, point.y),
  );
  context.closePath();
  context.fillStyle = annotation.color;
  context.fill();
  // The outline rounds the same shape: a shadow of its own would darken the fill it overlaps.
  clear_shadow(context);
  context.strokeStyle = annotation.color;
  context.lineWidth = Math.max(1, 0.35 * annotation.stroke);
  context.stroke();
}

function draw_line(context: DrawingContext, annotation: LineAnnotation, scale: number): void {
  if (annotation.kind === 'line') set_shadow(context, annotation.stroke, scale);
  else context.lineCap = 'butt';
  context.beginPath();
  context.moveTo(annotation.from.x, annotation.from.y);
  context.lineTo(annotation.to.x, annotation.to.y);
  context.strokeStyle = annotation.color;
  context.lineWidth = annotation.stroke;
  context.stroke();
}

export function draw_stroke(context: DrawingContext, annotation: StrokeAnnotation, scale: number): void {
  if (annotation.kind === 'highlight') {
    context.globalCompositeOperation = 'multiply';
    context.globalAlpha = HIGHLIGHT_OPACITY;
    context.lineCap = 'butt';
  } else {
    set_shadow(context, annotation.stroke, scale);
  }
  smooth_path(context, annotation.points);
  context.strokeStyle = annotation.color;
  context.lineWidth = annotation.stroke;
  context.stroke();
}

function draw_text(context: DrawingContext, annotation: TextAnnotation, scale: number): void {
  const { size } = annotation;
  const lines = text_lines(annotation.text);
  context.font = markup_font(size);
  context.textBaseline = 'top';
  context.textAlign = 'left';
  const pad_x = annotation.pill ? 0.45 * size : 0;
  const pad_y = annotation.pill ? 0.22 * size : 0;
  const line_y = (index: number) => annotation.at.y + pad_y + index * MARKUP_LINE_HEIGHT * size + 0.125 * size;
  const x = annotation.at.x + pad_x;
  if (annotation.pill) {
    const widest = Math.max(...lines.map((line) => context.measureText(line).width));
    const height = lines.length * MARKUP_LINE_HEIGHT * size + 2 * pad_y;
    set_shadow(context, 0.2 * size, scale);
    rounded_rect_path(context, { ...annotation.at, width: widest + 2 * pad_x, height }, Math.min(0.45 * size, height / 2));
    context.fillStyle = annotation.color;
    context.fill();
    clear_shadow(context);
    context.fillStyle = contrast_color(annotation.color);
    lines.forEach((line, index) => context.fillText(line, x, line_y(index)));
    return;
  }
  context.strokeStyle = contrast_color(annotation.color) === '#ffffff' ? 'rgba(255,255,255,0.9)' : 'rgba(0,0,0,0.55)';
  context.lineWidth = Math.max(1, 0.12 * size);
  lines.forEach((line, index) => context.strokeText(line, x, line_y(index)));
  context.fillStyle = annotation.color;
  lines.forEach((line, index) => context.fillText(line, x, line_y(index)));
}

function draw_step(context: DrawingContext, annotation: StepAnnotation, scale: number, number: number): void {
  const { at, size } = annotation;
  set_shadow(context, 0.12 * size, scale);
  context.beginPath();
  context.arc(at.x, at.y, size / 2, 0, Math.PI * 2);
  context.fillStyle = annotation.color;
  context.fill();
  clear_shadow(context);
  const ring = Math.max(1.5, 0.07 * size);
  context.beginPath();
  context.arc(at.x, at.y, Math.max(0, size / 2 - ring / 2), 0, Math.PI * 2);
  context.strokeStyle = '#ffffff';
  context.lineWidth = ring;
  context.stroke();
  const digits = String(number).length;
  const font_size = size * (digits === 1 ? 0.58 : digits === 2 ? 0.5 : 0.42);
  context.font = markup_font(font_size, 700);
  context.textAlign = 'center';
  context.textBaseline = 'middle';
  context.fillStyle = contrast_color(annotation.color);
  context.fillText(String(number), at.x, at.y + 0.04 * font_size);
}

/** Draws one markup in picture pixels (the caller sets the scale transform); redactions and spotlights draw nothing. */
export function draw_annotation(
  context: DrawingContext,
  annotation: ScreenshotAnnotation,
  scale: number,
  numbers: ReadonlyMap<string, number>,
): void {
  context.save();
  context.lineJoin = 'round';
  context.lineCap = 'round';
  switch (annotation.kind) {
    case 'arrow':
      draw_arrow(context, annotation, scale);
      break;
    case 'line':
    case 'strike':
      draw_line(context, annotation, scale);
      break;
    case 'rect':
    case 'ellipse': {
      set_shadow(context, annotation.stroke, scale);
      const rect = normalize_rect(annotation.rect);
      if (annotation.kind === 'rect') {
        rounded_rect_path(context, rect, Math.min(1.2 * annotation.stroke, rect.width / 2, rect.height / 2));
      } else {
        context.beginPath();
        context.ellipse(rect.x + rect.width / 2, rect.y + rect.height / 2, Math.max(0.5, rect.width / 2), Math.max(0.5, rect.height / 2), 0, 0, Math.PI * 2);
      }
      if (annotation.fill) {
        context.fillStyle = annotation.color;
        context.fill();
      } else {
        context.strokeStyle = annotation.color;
        context.lineWidth = annotation.stroke;
        context.stroke();
      }
      break;
    }
    case 'pen':
    case 'highlight':
      draw_stroke(context, annotation, scale);
      break;
    case 'text':
      draw_text(context, annotation, scale);
      break;
    case 'step':
      draw_step(context, annotation, scale, numbers.get(annotation.id) ?? 0);
      break;
    case 'redact':
    case 'spotlight':
      break;
  }
  context.restore();
}
