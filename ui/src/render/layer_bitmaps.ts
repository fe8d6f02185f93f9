// Overlays that look the same from one frame to the next (a text at rest, a key badge, a caption
// between word animations) are painted once into a bitmap of their own and copied onto each frame:
// text shaping, shadow blurs and outlines then cost one copy instead of a full repaint.
import type { Rect } from '../common/frame_paint';

type BitmapCanvas = OffscreenCanvas | HTMLCanvasElement;

interface Entry {
  readonly key: string;
  readonly x: number;
  readonly y: number;
  readonly canvas: BitmapCanvas | null;
}

function new_canvas(width: number, height: number): BitmapCanvas | null {
  if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(width, height);
  if (typeof document === 'undefined') return null;
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

/** Whether a bitmap copied 1:1 onto the context gives what painting there directly would. */
function copies_exactly(context: CanvasRenderingContext2D): boolean {
  const m = context.getTransform();
  return (
    m.a === 1 && m.b === 0 && m.c === 0 && m.d === 1 && m.e === 0 && m.f === 0 &&
    context.globalAlpha === 1 && context.globalCompositeOperation === 'source-over' && context.filter === 'none'
  );
}

/**
 * Bitmaps of overlays, one per overlay object, painted again whenever the overlay's key changes.
 * Kept with the prepared edit, so an edit that changes starts afresh.
 */
export class LayerBitmaps {
  private readonly entries = new WeakMap<object, Entry>();

  /**
   * Paints `paint` (drawing in frame pixels) through the bitmap of `owner` kept for `key`; with a
   * null key (the overlay animates) or a context that would not copy the bitmap exactly, paints
   * directly. `bounds`, asked only when a bitmap is painted, must hold everything `paint` draws,
   * shadows and outlines included.
   */
  draw(
    context: CanvasRenderingContext2D,
    owner: object,
    key: string | null,
    paint: (context: CanvasRenderingContext2D) => void,
    bounds: () => Rect,
  ): void {
    if (key === null || !copies_exactly(context)) {
      paint(context);
      return;
    }
    let entry: Entry | null | undefined = this.entries.get(owner);
    if (entry === undefined || entry.key !== key) {
      entry = this.paint_entry(context, key, bounds(), paint);
      if (entry === null) {
        // No canvas to paint a bitmap on (a context outside any document): paint directly.
        paint(context);
        return;
      }
      this.entries.set(owner, entry);
    }
    if (entry.canvas !== null) context.drawImage(entry.canvas, entry.x, entry.y);
  }

  private paint_entry(context: CanvasRenderingContext2D, key: string, bounds: Rect, paint: (context: CanvasRenderingContext2D) => void): Entry | null {
    // Whole pixels of the frame, so that the bitmap lands on the very pixels it was painted for.
    const { width, height } = context.canvas;
    const x = Math.max(0, Math.floor(bounds.x));
    const y = Math.max(0, Math.floor(bounds.y));
    const right = Math.min(width, Math.ceil(bounds.x + bounds.width));
    const bottom = Math.min(height, Math.ceil(bounds.y + bounds.height));
    if (!(right > x && bottom > y)) return { key, x, y, canvas: null };
    const canvas = new_canvas(right - x, bottom - y);
    const bitmap = canvas?.getContext('2d') as CanvasRenderingContext2D | null | undefined;
    if (canvas === null || bitmap === null || bitmap === undefined) return null;
    bitmap.translate(-x, -y);
    paint(bitmap);
    return { key, x, y, canvas };
  }
}
