import { useEffect, useRef } from 'react';
import { needs_redraw } from './overlay_keys';
import { type FrameClock, useAnimationFrame } from './use_animation_frame';

const MAX_PIXEL_RATIO = 2;

export interface CompositorCanvasProps {
  /** The playhead in source ms. */
  readonly time: () => number;
  /** What the canvas shows at a time; null while something on it moves. */
  readonly frameKey: (t: number) => string | null;
  /** Raised whenever what is drawn from changes (the edit, images, media). */
  readonly version: number;
  readonly draw: (context: CanvasRenderingContext2D, width: number, height: number, t: number) => void;
  readonly name: string;
  /** The playback clock the canvas follows. */
  readonly clock: FrameClock;
}

/**
 * A canvas over the preview drawn by the render compositor at the element's size × min(2, device
 * pixel ratio). It draws again only when its key, its inputs or its size change, or, while
 * something moves, as media time advances; the count of draws is kept on the element.
 */
export function CompositorCanvas({ time, frameKey, version, draw, name, clock }: CompositorCanvasProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const last = useRef<{ key: string | null; t: number; version: number } | null>(null);
  const draws = useRef(0);
  const size = useRef({ width: 0, height: 0 });

  const wake = useAnimationFrame(() => {
    const element = canvas.current;
    const { width, height } = size.current;
    if (element === null || width === 0 || height === 0) return;
    const t = time();
    const key = frameKey(t);
    if (!needs_redraw(last.current, key, t, version)) return;
    last.current = { key, t, version };
    if (element.width !== width || element.height !== height) {
      element.width = width;
      element.height = height;
    }
    const context = element.getContext('2d');
    if (context === null) return;
    context.clearRect(0, 0, width, height);
    // An empty canvas is hidden, so that the page does not blend it over the video every frame.
    const empty = key === 'removed' || key === '';
    element.style.visibility = empty ? 'hidden' : 'visible';
    if (!empty) draw(context, width, height, t);
    draws.current += 1;
    element.dataset.draws = String(draws.current);
  }, clock);

  useEffect(() => {
    const element = canvas.current;
    if (element === null) return;
    const observer = new ResizeObserver(([entry]) => {
      if (entry === undefined) return;
      const ratio = Math.min(MAX_PIXEL_RATIO, window.devicePixelRatio || 1);
      size.current = { width: Math.round(entry.contentRect.width * ratio), height: Math.round(entry.contentRect.height * ratio) };
      last.current = null;
      wake();
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [wake]);

  return <canvas ref={canvas} className="pointer-events-none absolute inset-0 size-full" data-compositor-canvas={name} data-draws="0" />;
}
