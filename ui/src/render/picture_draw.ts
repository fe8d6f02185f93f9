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

// Canvas pixels beyond its edges that a picture cut to the canvas still covers, so that whatever
// the smoothing does at the cut lands outside.
const CUT_MARGIN = 2;

/**
 * The part of `rect` (in the context's current units) that lands on the canvas, with a margin;
 * `rect` itself under a transform that turns or mirrors.
 */
export function on_canvas(context: CanvasRenderingContext2D, rect: Rect): Rect {
  const m = context.getTransform();
  if (m.b !== 0 || m.c !== 0 || !(m.a > 0) || !(m.d > 0)) return rect;
  const left = Math.max(rect.x, (-CUT_MARGIN - m.e) / m.a);
  const top = Math.max(rect.y, (-CUT_MARGIN - m.f) / m.d);
  const right = Math.min(rect.x + rect.width, (context.canvas.width + CUT_MARGIN - m.e) / m.a);
  const bottom = Math.min(rect.y + rect.height, (context.canvas.height + CUT_MARGIN - m.f) / m.d);
  return { x: left, y: top, width: Math.max(0, right - left), height: Math.max(0, bottom - top) };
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

// A decoded frame is turned into pixels anew, all of it, each time it is drawn. Drawn in part (a
// zoom, a crop, the camera's square), it is first narrowed to that part and a margin that the
// smoothing reads, so that only those pixels are converted. Offsets stay even, on whole samples of
// every subsampled format.
const NARROWED_MARGIN = 4;
const WORTH_NARROWING = 0.9;

const even_below = (value: number) => 2 * Math.floor(value / 2);
const even_above = (value: number) => 2 * Math.ceil(value / 2);

/** The part of `frame` holding the source rectangle, as a frame of its own and its offset; null to draw the whole frame. */
function narrowed(frame: VideoFrame, sx: number, sy: number, sw: number, sh: number): { part: VideoFrame; x: number; y: number } | null {
  const visible = frame.visibleRect;
  // Only frames shown at their own pixel size: the source rectangle is then in the frame's pixels.
  if (visible === null || frame.displayWidth !== visible.width || frame.displayHeight !== visible.height) return null;
  const left = Math.max(0, even_below(sx - NARROWED_MARGIN));
  const top = Math.max(0, even_below(sy - NARROWED_MARGIN));
  const right = Math.min(visible.width, even_above(sx + sw + NARROWED_MARGIN));
  const bottom = Math.min(visible.height, even_above(sy + sh + NARROWED_MARGIN));
  if (!(right > left && bottom > top) || (right - left) * (bottom - top) > WORTH_NARROWING * visible.width * visible.height) return null;
  try {
    const part = new VideoFrame(frame, { visibleRect: { x: visible.x + left, y: visible.y + top, width: right - left, height: bottom - top } });
    return { part, x: left, y: top };
  } catch {
    // A format or engine that refuses the rectangle: the whole frame is drawn instead.
    return null;
  }
}

/** `drawImage` with a destination rectangle, or with a source rectangle as well; false when nothing was drawn. */
export function draw_picture(
  context: CanvasRenderingContext2D,
  image: CanvasImageSource,
  ...rectangles: [number, number, number, number] | [number, number, number, number, number, number, number, number]
): boolean {
  if (!has_pixels(image)) return false;
  try {
    if (rectangles.length === 4) {
      context.drawImage(image, ...rectangles);
      return true;
    }
    const [sx, sy, sw, sh, ...destination] = rectangles;
    const part = typeof VideoFrame !== 'undefined' && image instanceof VideoFrame ? narrowed(image, sx, sy, sw, sh) : null;
    if (part === null) {
      context.drawImage(image, ...rectangles);
      return true;
    }
    try {
      context.drawImage(part.part, sx - part.x, sy - part.y, sw, sh, ...destination);
    } finally {
      part.part.close();
    }
    return true;
  } catch {
    // A picture that turned unusable between the check and the call (closed, detached) counts
    // as not ready: the layer is left out of this frame.
    return false;
  }
}
