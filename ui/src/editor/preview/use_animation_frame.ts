import { useEffect, useRef, useState } from 'react';
import { FrameLoop } from './frame_loop';

/** The clock a frame loop draws from: whether it runs by itself, and when it jumped, started or stopped. */
export interface FrameClock {
  moving(): boolean;
  /** Calls `changed` on every such change; the answer stops that. */
  watchChanges(changed: () => void): () => void;
}

/**
 * Calls `draw` on animation frames while something may have changed, always the latest `draw`:
 * every frame while `clock` moves, and for a moment after the clock changed, the component drew
 * again or the window was resized. For values read from the video element each frame and written
 * straight to the page, so that React does not render per frame. `draw` answers true while what
 * it shows is not ready yet, to be called again next frame. The answer wakes the loop, for
 * changes only the caller sees (an element resized).
 */
export function useAnimationFrame(draw: () => boolean | void, clock: FrameClock): () => void {
  const latest = useRef(draw);
  const ticking = useRef(clock);
  const [loop] = useState(() => new FrameLoop(() => latest.current(), () => ticking.current.moving()));
  useEffect(() => {
    latest.current = draw;
    ticking.current = clock;
    loop.wake();
  });
  useEffect(() => {
    const wake = () => loop.wake();
    const unwatch = clock.watchChanges(wake);
    window.addEventListener('resize', wake);
    return () => {
      unwatch();
      window.removeEventListener('resize', wake);
      loop.stop();
    };
  }, [loop, clock]);
  const [wake] = useState(() => () => loop.wake());
  return wake;
}
