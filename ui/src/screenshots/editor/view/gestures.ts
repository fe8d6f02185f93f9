import { drag_rect, type HandleId, resize_rect, snap_angle } from '../model/annotation_geometry';
import type { Point, Rect, ScreenshotAnnotation, Size } from '../model/document_types';
import { fit_aspect_rect } from '../model/document_operations';
import { MARKUP_LINE_HEIGHT } from '../model/vocabulary';
import type { EditorStyle } from './editor_style';
import type { ToolId } from './editor_tools';

/** A new markup of the tool at the press, from the style; none for the select tool. */
export function create_markup(tool: ToolId, style: EditorStyle, point: Point, id: string): ScreenshotAnnotation | null {
  const rect = { x: point.x, y: point.y, width: 0, height: 0 };
  switch (tool) {
    case 'select':
      return null;
    case 'arrow':
    case 'line':
    case 'strike':
      return { id, kind: tool, from: point, to: point, color: style.color, stroke: style.stroke };
    case 'rect':
    case 'ellipse':
      return { id, kind: tool, rect, color: style.color, stroke: style.stroke, fill: style.fill };
    case 'pen':
      return { id, kind: 'pen', points: [point], color: style.color, stroke: style.stroke };
    case 'highlight':
      return { id, kind: 'highlight', points: [point], color: style.highlightColor, stroke: style.highlightStroke };
    case 'text':
      return {
        id,
        kind: 'text',
        at: { x: point.x, y: point.y - (MARKUP_LINE_HEIGHT * style.textSize) / 2 },
        text: '',
        color: style.color,
        size: style.textSize,
        pill: style.pill,
      };
    case 'pixelate':
      return { id, kind: 'redact', rect, mode: 'pixelate', strength: style.pixelateStrength };
    case 'blur':
      return { id, kind: 'redact', rect, mode: 'blur', strength: style.blurStrength };
    case 'spotlight':
      return { id, kind: 'spotlight', rect, shape: style.spotlightShape };
    case 'step':
      return { id, kind: 'step', at: point, color: style.color, size: style.stepSize };
  }
}

/** The markup being drawn from `start` with the pointer at `point`; Shift constrains as each kind says. */
export function draw_to(annotation: ScreenshotAnnotation, start: Point, point: Point, shift: boolean): ScreenshotAnnotation {
  switch (annotation.kind) {
    case 'arrow':
    case 'line':
      return { ...annotation, to: shift ? snap_angle(start, point) : point };
    case 'strike':
      return { ...annotation, to: shift ? point : { x: point.x, y: start.y } };
    case 'rect':
    case 'ellipse':
    case 'redact':
    case 'spotlight':
      return { ...annotation, rect: drag_rect(start, point, shift) };
    case 'pen':
      return { ...annotation, points: [...annotation.points, point] };
    case 'highlight':
      return { ...annotation, points: shift ? [start, { x: point.x, y: start.y }] : [...annotation.points, point] };
    case 'text':
    case 'step':
      return annotation;
  }
}

function keep_inside(rect: Rect, picture: Size): Rect {
  const width = Math.min(rect.width, picture.width);
  const height = Math.min(rect.height, picture.height);
  return {
    x: Math.min(Math.max(0, rect.x), picture.width - width),
    y: Math.min(Math.max(0, rect.y), picture.height - height),
    width,
    height,
  };
}

export function crop_moved(original: Rect, dx: number, dy: number, picture: Size): Rect {
  return keep_inside({ ...original, x: original.x + dx, y: original.y + dy }, picture);
}

function cut_to(rect: Rect, picture: Size): Rect {
  const left = Math.max(0, rect.x);
  const top = Math.max(0, rect.y);
  const right = Math.min(picture.width, rect.x + rect.width);
  const bottom = Math.min(picture.height, rect.y + rect.height);
  return { x: left, y: top, width: Math.max(1, right - left), height: Math.max(1, bottom - top) };
}

const whole = (picture: Size): Rect => ({ x: 0, y: 0, width: picture.width, height: picture.height });

/** A crop handle dragged: the handle applied (with the ratio when one is chosen), cut to the picture, fitted to the ratio. */
export function crop_resized(original: Rect, handle: HandleId, point: Point, ratio: number | null, picture: Size): Rect {
  const resized = cut_to(resize_rect(original, handle, point, ratio !== null), picture);
  return ratio === null ? resized : fit_aspect_rect(whole(picture), ratio, resized);
}

/** A new crop spanned from the press (a square with Shift; with a ratio its height follows its width); none under 4 × 4. */
export function crop_spanned(start: Point, point: Point, shift: boolean, ratio: number | null, picture: Size): Rect | null {
  let rect = drag_rect(start, point, shift);
  if (ratio !== null) {
    const height = rect.width / ratio;
    rect = { ...rect, y: point.y >= start.y ? start.y : start.y - height, height };
  }
  if (rect.width < 4 || rect.height < 4) return null;
  return cut_to(rect, picture);
}
