/**
 * The 2D context an exported frame is drawn with: opaque, smoothing at high quality. The page's
 * canvas and the drawing threads' own canvases are set up alike, so both give the same pixels.
 */
export function frame_context(canvas: HTMLCanvasElement | OffscreenCanvas): CanvasRenderingContext2D | null {
  const context = canvas.getContext('2d', { alpha: false }) as CanvasRenderingContext2D | null;
  if (context === null) return null;
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  return context;
}
