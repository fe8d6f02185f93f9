import { useEffect, useRef } from 'react';

/**
 * Calls `draw` on every animation frame while the component is drawn, always the latest `draw`.
 * For values read from the video element each frame and written straight to the page, so that
 * React does not render per frame.
 */
export function useAnimationFrame(draw: () => void): void {
  const latest = useRef(draw);
  useEffect(() => {
    latest.current = draw;
  });
  useEffect(() => {
    let handle = requestAnimationFrame(function frame() {
      latest.current();
      handle = requestAnimationFrame(frame);
    });
    return () => cancelAnimationFrame(handle);
  }, []);
}
