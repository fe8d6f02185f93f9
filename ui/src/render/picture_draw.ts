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
