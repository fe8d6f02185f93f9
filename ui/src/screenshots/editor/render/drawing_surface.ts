import type { DrawingContext } from './draw_annotation';

export type Surface = HTMLCanvasElement | OffscreenCanvas;

/** A picture the renderer can draw from: a decoded image, or a canvas. */
export type Picture = ImageBitmap | HTMLImageElement | HTMLCanvasElement | OffscreenCanvas;

export const CANNOT_DRAW = 'This browser cannot draw the screenshot';

export function picture_size(picture: Picture): { width: number; height: number } {
  if (typeof HTMLImageElement !== 'undefined' && picture instanceof HTMLImageElement) {
    return { width: picture.naturalWidth, height: picture.naturalHeight };
  }
  return { width: picture.width, height: picture.height };
}

/** A canvas of at least 1 × 1 pixels: off screen where the page can, else a detached element. */
export function make_surface(width: number, height: number): Surface {
  const w = Math.max(1, Math.round(width));
  const h = Math.max(1, Math.round(height));
  if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(w, h);
  const canvas = document.createElement('canvas');
  canvas.width = w;
  canvas.height = h;
  return canvas;
}

/** The surface's 2D context with high-quality smoothing; `reads_back` when its pixels will be read often. */
export function context_of(surface: Surface, reads_back = false): DrawingContext {
  const context = surface.getContext('2d', reads_back ? { willReadFrequently: true } : undefined) as DrawingContext | null;
  if (context === null) throw new Error(CANNOT_DRAW);
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  return context;
}
