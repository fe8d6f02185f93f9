import type { Rect } from '../common/frame_paint';

// Drawing pictures that may not be ready: a video before its first frame, an image still loading
// or broken, a closed bitmap. Such a picture draws nothing; it never throws.

/** Whether the picture has pixels to give now. */
export function has_pixels(image: CanvasImageSource): boolean {
  if (typeof HTMLVideoElement !== 'undefined' && image instanceof HTMLVideoElement) {
    return image.readyState >= HTMLMediaElement.HAVE_CURRENT_DATA && image.videoWidth > 0;
  }
  if (typeof HTMLImageElement !== 'undefined' && image instanceof HTMLImageElement) return image.complete && image.naturalWidth > 0;
  if (typeof VideoFrame !== 'undefined' && image instanceof VideoFrame) return image.codedWidth > 0;
  if (typeof ImageBitmap !== 'undefined' && image instanceof ImageBitmap) return image.width > 0;
  return true;
}

/** The size drawImage reads a picture's source rectangle in; 0 × 0 while it has none. */
function intrinsic_size(image: CanvasImageSource): { width: number; height: number } {
  if (typeof HTMLVideoElement !== 'undefined' && image instanceof HTMLVideoElement) return { width: image.videoWidth, height: image.videoHeight };
  if (typeof HTMLImageElement !== 'undefined' && image instanceof HTMLImageElement) return { width: image.naturalWidth, height: image.naturalHeight };
  if (typeof VideoFrame !== 'undefined' && image instanceof VideoFrame) return { width: image.displayWidth, height: image.displayHeight };
  if (typeof SVGImageElement !== 'undefined' && image instanceof SVGImageElement) return { width: image.width.baseVal.value, height: image.height.baseVal.value };
  // Canvases and bitmaps: their own width and height.
  const sized = image as { readonly width: number; readonly height: number };
  return { width: sized.width, height: sized.height };
}

/**
 * Draws the part of a picture that lies in `part` when the whole picture is drawn at `whole`: only
 * that part's source pixels are read and drawn, which costs far less than clipping the whole
 * picture to it. False when nothing was drawn.
 */
export function draw_picture_part(context: CanvasRenderingContext2D, image: CanvasImageSource, whole: Rect, part: Rect): boolean {
  const left = Math.max(whole.x, part.x);
  const top = Math.max(whole.y, part.y);
  const right = Math.min(whole.x + whole.width, part.x + part.width);
  const bottom = Math.min(whole.y + whole.height, part.y + part.height);
  if (!(right > left && bottom > top && whole.width > 0 && whole.height > 0) || !has_pixels(image)) return false;
  const size = intrinsic_size(image);
  const kx = size.width / whole.width;
  const ky = size.height / whole.height;
  return draw_picture(context, image, (left - whole.x) * kx, (top - whole.y) * ky, (right - left) * kx, (bottom - top) * ky, left, top, right - left, bottom - top);
}

/** `drawImage` with a destination rectangle, or with a source rectangle as well; false when nothing was drawn. */
export function draw_picture(
  context: CanvasRenderingContext2D,
  image: CanvasImageSource,
  ...rectangles: [number, number, number, number] | [number, number, number, number, number, number, number, number]
): boolean {
  if (!has_pixels(image)) return false;
  try {
    if (rectangles.length === 4) context.drawImage(image, ...rectangles);
    else context.drawImage(image, ...rectangles);
    return true;
  } catch {
    // A picture that turned unusable between the check and the call (closed, detached) counts
    // as not ready: the layer is left out of this frame.
    return false;
  }
}
