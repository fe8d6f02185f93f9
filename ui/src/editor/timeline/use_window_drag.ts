import { useEffect, useRef } from 'react';

export interface WindowDrag {
  move(event: PointerEvent): void;
  end(event: PointerEvent): void;
  /** A cancelled pointer or a window that lost focus: the drag is dropped. */
  cancel(): void;
}

/**
 * Follows the pointer across the whole window while `drag` is set; every listener is removed when
 * the drag ends, is cancelled, the window loses focus, or the component goes.
 */
export function useWindowDrag(drag: WindowDrag | null): void {
  const latest = useRef(drag);
  latest.current = drag;
  const active = drag !== null;
  useEffect(() => {
    if (!active) return;
    const move = (event: PointerEvent) => latest.current?.move(event);
    const end = (event: PointerEvent) => latest.current?.end(event);
    const cancel = () => latest.current?.cancel();
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', end);
    window.addEventListener('pointercancel', cancel);
    window.addEventListener('blur', cancel);
    return () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', end);
      window.removeEventListener('pointercancel', cancel);
      window.removeEventListener('blur', cancel);
    };
  }, [active]);
}
