import { type AnnotationIds, is_valid_annotation_id } from './annotation_ids';
import type { Point, ScreenshotAnnotation } from './document_types';
import { MAX_STROKE_POINTS, MAX_TEXT_LENGTH } from './document_types';
import { clamped_number, is_record, read_markup_color, read_point, read_rect } from './read_values';
import { DEFAULT_HIGHLIGHT_COLOR, DEFAULT_MARKUP_COLOR } from './vocabulary';

/** The picture an annotation is read for, and where its new ids come from. */
export interface AnnotationReading {
  readonly width: number;
  readonly height: number;
  readonly ids: AnnotationIds;
}

const DEFAULT_STROKE = 6;
const DEFAULT_TEXT_SIZE = 28;
const DEFAULT_REDACT_STRENGTH = 12;
const DEFAULT_STEP_SIZE = 40;

/** One stored annotation with every value brought into range; none when it cannot be used. */
export function read_annotation(value: unknown, reading: AnnotationReading): ScreenshotAnnotation | null {
  if (!is_record(value)) return null;
  const { width, height } = reading;
  const longer = Math.max(width, height);
  const id = is_valid_annotation_id(value.id) ? value.id : reading.ids.next();
  const stroke = clamped_number(value.stroke, 1, Math.max(4, longer / 4), DEFAULT_STROKE);
  const color = read_markup_color(value.color, value.kind === 'highlight' ? DEFAULT_HIGHLIGHT_COLOR : DEFAULT_MARKUP_COLOR);
  switch (value.kind) {
    case 'arrow':
    case 'line':
    case 'strike': {
      const from = read_point(value.from, width, height);
      const to = read_point(value.to, width, height);
      if (from === null || to === null) return null;
      return { id, kind: value.kind, from, to, color, stroke };
    }
    case 'rect':
    case 'ellipse': {
      const rect = read_rect(value.rect, width, height);
      if (rect === null) return null;
      return { id, kind: value.kind, rect, color, stroke, fill: value.fill === true };
    }
    case 'pen':
    case 'highlight': {
      if (!Array.isArray(value.points)) return null;
      const points = value.points
        .slice(0, MAX_STROKE_POINTS)
        .map((point) => read_point(point, width, height))
        .filter((point): point is Point => point !== null);
      if (points.length === 0) return null;
      return { id, kind: value.kind, points, color, stroke };
    }
    case 'text': {
      const at = read_point(value.at, width, height);
      if (at === null || typeof value.text !== 'string') return null;
      const text = value.text.slice(0, MAX_TEXT_LENGTH);
      if (text.trim() === '') return null;
      const size = clamped_number(value.size, 6, Math.max(12, longer / 3), DEFAULT_TEXT_SIZE);
      return { id, kind: 'text', at, text, color, size, pill: value.pill === true };
    }
    case 'redact': {
      const rect = read_rect(value.rect, width, height);
      if (rect === null) return null;
      const mode = value.mode === 'blur' ? 'blur' : 'pixelate';
      return { id, kind: 'redact', rect, mode, strength: clamped_number(value.strength, 2, 256, DEFAULT_REDACT_STRENGTH) };
    }
    case 'spotlight': {
      const rect = read_rect(value.rect, width, height);
      if (rect === null) return null;
      return { id, kind: 'spotlight', rect, shape: value.shape === 'ellipse' ? 'ellipse' : 'rect' };
    }
    case 'step': {
      const at = read_point(value.at, width, height);
      if (at === null) return null;
      return { id, kind: 'step', at, color, size: clamped_number(value.size, 8, Math.max(16, longer / 4), DEFAULT_STEP_SIZE) };
    }
    default:
      return null;
  }
}
