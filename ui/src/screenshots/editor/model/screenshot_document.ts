import { parsed_json } from '../../../common/json_text';
import { type AnnotationIds, create_annotation_ids } from './annotation_ids';
import type { Rect, ScreenshotAnnotation, ScreenshotDocument, Size } from './document_types';
import { DEFAULT_SPOTLIGHT_DIM, MAX_ANNOTATIONS, MAX_OUTPUT_SIDE, MAX_PICTURE_SIDE } from './document_types';
import { read_annotation } from './read_annotation';
import { read_background } from './read_background';
import { clamp, clamped_number, finite, is_record, read_rect } from './read_values';

export function new_screenshot_document(width: number, height: number): ScreenshotDocument {
  return {
    version: 1,
    width: Math.max(1, Math.round(width)),
    height: Math.max(1, Math.round(height)),
    annotations: [],
    crop: null,
    resize: null,
    background: null,
    spotlightDim: DEFAULT_SPOTLIGHT_DIM,
  };
}

/**
 * A rectangle cut to whole pixels inside a picture of width × height (left and top rounded down,
 * right and bottom up); none when it is empty or the whole picture.
 */
export function cut_to_picture(rect: Rect, width: number, height: number): Rect | null {
  const left = clamp(Math.floor(rect.x), 0, width);
  const top = clamp(Math.floor(rect.y), 0, height);
  const right = clamp(Math.ceil(rect.x + rect.width), 0, width);
  const bottom = clamp(Math.ceil(rect.y + rect.height), 0, height);
  if (right <= left || bottom <= top) return null;
  if (left === 0 && top === 0 && right === width && bottom === height) return null;
  return { x: left, y: top, width: right - left, height: bottom - top };
}

export function output_side(value: unknown): number {
  return finite(value) ? clamp(Math.round(value), 1, MAX_OUTPUT_SIDE) : 1;
}

function read_resize(value: unknown): Size | null {
  if (!is_record(value)) return null;
  return { width: output_side(value.width), height: output_side(value.height) };
}

function read_side(value: unknown): number | null {
  if (!finite(value)) return null;
  const side = Math.round(value);
  return side >= 1 && side <= MAX_PICTURE_SIDE ? side : null;
}

function parsed(input: unknown): unknown {
  return typeof input === 'string' ? parsed_json(input) : input;
}

/**
 * A stored document (an object or its JSON text) read with every rule of the format: none when
 * it is not version 1, not for a picture of `picture`'s size (when given), not JSON or not an
 * object; single annotations that cannot be used are dropped and values out of range clamped.
 */
export function normalize_screenshot_document(
  input: unknown,
  picture?: Size | null,
  ids: AnnotationIds = create_annotation_ids(),
): ScreenshotDocument | null {
  const value = parsed(input);
  if (!is_record(value) || value.version !== 1) return null;
  const width = read_side(value.width);
  const height = read_side(value.height);
  if (width === null || height === null) return null;
  if (picture && (width !== Math.round(picture.width) || height !== Math.round(picture.height))) return null;

  const annotations = Array.isArray(value.annotations)
    ? value.annotations
        .slice(0, MAX_ANNOTATIONS)
        .map((entry) => read_annotation(entry, { width, height, ids }))
        .filter((annotation): annotation is ScreenshotAnnotation => annotation !== null)
    : [];
  const crop_value = read_rect(value.crop, width, height);
  return {
    version: 1,
    width,
    height,
    annotations,
    crop: crop_value === null ? null : cut_to_picture(crop_value, width, height),
    resize: read_resize(value.resize),
    background: read_background(value.background),
    spotlightDim: clamped_number(value.spotlightDim, 0, 0.95, DEFAULT_SPOTLIGHT_DIM),
  };
}
