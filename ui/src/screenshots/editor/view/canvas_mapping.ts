import { crop_rect } from '../model/document_operations';
import type { Point, Rect, ScreenshotDocument, Size } from '../model/document_types';
import type { BackgroundLayout } from '../render/background_layout';

/** How picture pixels map onto what the canvas shows (the composed layout, or the bare picture while cropping). */
export interface CanvasMapping {
  /** What is shown, in its own pixels. */
  readonly content: Size;
  /** The picture's crop rectangle and where it lands in the content. */
  readonly crop: Rect;
  readonly image: Rect;
  /** Content pixels per picture pixel. */
  readonly scale: number;
}

export function canvas_mapping(document: ScreenshotDocument, layout: BackgroundLayout, cropping: boolean): CanvasMapping {
  if (cropping) {
    const whole = { x: 0, y: 0, width: document.width, height: document.height };
    return { content: { width: document.width, height: document.height }, crop: whole, image: whole, scale: 1 };
  }
  const crop = crop_rect(document);
  return { content: { width: layout.width, height: layout.height }, crop, image: layout.image, scale: layout.image.width / crop.width };
}

export function to_picture(mapping: CanvasMapping, content_point: Point): Point {
  return {
    x: mapping.crop.x + (content_point.x - mapping.image.x) / mapping.scale,
    y: mapping.crop.y + (content_point.y - mapping.image.y) / mapping.scale,
  };
}

export function to_content(mapping: CanvasMapping, point: Point): Point {
  return { x: mapping.image.x + (point.x - mapping.crop.x) * mapping.scale, y: mapping.image.y + (point.y - mapping.crop.y) * mapping.scale };
}

export function rect_to_content(mapping: CanvasMapping, rect: Rect): Rect {
  const corner = to_content(mapping, rect);
  return { ...corner, width: rect.width * mapping.scale, height: rect.height * mapping.scale };
}
