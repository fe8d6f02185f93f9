import type { Rect, RedactMode, ScreenshotAnnotation, ScreenshotDocument, Size } from './document_types';
import { MAX_ANNOTATIONS } from './document_types';
import { cut_to_picture, output_side } from './screenshot_document';

// Editing operations: each returns a new document, or the same one when nothing changed, so that
// an unchanged document adds no undo step.

export function add_annotation(document: ScreenshotDocument, annotation: ScreenshotAnnotation): ScreenshotDocument {
  if (document.annotations.length >= MAX_ANNOTATIONS) return document;
  return { ...document, annotations: [...document.annotations, annotation] };
}

export function update_annotation(
  document: ScreenshotDocument,
  id: string,
  change: (annotation: ScreenshotAnnotation) => ScreenshotAnnotation,
): ScreenshotDocument {
  const index = document.annotations.findIndex((annotation) => annotation.id === id);
  if (index < 0) return document;
  const before = document.annotations[index]!;
  const after = change(before);
  if (after === before) return document;
  const annotations = document.annotations.slice();
  annotations[index] = after;
  return { ...document, annotations };
}

export function remove_annotation(document: ScreenshotDocument, id: string): ScreenshotDocument {
  if (!document.annotations.some((annotation) => annotation.id === id)) return document;
  return { ...document, annotations: document.annotations.filter((annotation) => annotation.id !== id) };
}

export function crop_rect(document: ScreenshotDocument): Rect {
  return document.crop ?? { x: 0, y: 0, width: document.width, height: document.height };
}

export function output_size(document: ScreenshotDocument): Size {
  if (document.resize) return document.resize;
  const crop = crop_rect(document);
  return { width: crop.width, height: crop.height };
}

function same_rect(a: Rect | null, b: Rect | null): boolean {
  if (a === null || b === null) return a === b;
  return a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;
}

/** The crop cut to whole pixels inside the picture (none for the whole picture); the output size goes with it. */
export function set_crop(document: ScreenshotDocument, rect: Rect | null): ScreenshotDocument {
  const crop = rect === null ? null : cut_to_picture(rect, document.width, document.height);
  if (same_rect(crop, document.crop) && document.resize === null) return document;
  return { ...document, crop, resize: null };
}

/** The output size rounded and kept within 1..16384; none when it is the crop's own size. */
export function set_resize(document: ScreenshotDocument, size: Size | null): ScreenshotDocument {
  let resize: Size | null = null;
  if (size !== null) {
    const crop = crop_rect(document);
    const wanted = { width: output_side(size.width), height: output_side(size.height) };
    if (wanted.width !== crop.width || wanted.height !== crop.height) resize = wanted;
  }
  const current = document.resize;
  if (resize === current || (resize && current && resize.width === current.width && resize.height === current.height)) {
    return document;
  }
  return { ...document, resize };
}

/** Each step's number: its place among the document's steps, from 1. */
export function step_numbers(document: ScreenshotDocument): ReadonlyMap<string, number> {
  const numbers = new Map<string, number>();
  for (const annotation of document.annotations) {
    if (annotation.kind === 'step') numbers.set(annotation.id, numbers.size + 1);
  }
  return numbers;
}

/**
 * The largest rectangle of `ratio` (width / height) inside both the current rectangle and the
 * bounds, centred on the current rectangle and moved inside the bounds where it would stick out.
 */
export function fit_aspect_rect(bounds: Rect, ratio: number, current: Rect): Rect {
  let width = current.width;
  let height = width / ratio;
  if (height > current.height) {
    height = current.height;
    width = height * ratio;
  }
  const shrink = Math.min(1, bounds.width / width, bounds.height / height);
  width *= shrink;
  height *= shrink;
  const centre_x = current.x + current.width / 2;
  const centre_y = current.y + current.height / 2;
  const x = Math.min(Math.max(centre_x - width / 2, bounds.x), bounds.x + bounds.width - width);
  const y = Math.min(Math.max(centre_y - height / 2, bounds.y), bounds.y + bounds.height - height);
  return { x, y, width, height };
}

/** The strength a new redaction starts with for a picture of width × height. */
export function default_redact_strength(width: number, height: number, mode: RedactMode): number {
  const r = Math.max(8, Math.round(Math.max(1, Math.min(width, height)) / 90));
  return mode === 'blur' ? 2 * r : r;
}
