import { useEffect } from 'react';

/**
 * Set on the root element once the window's first views are mounted with their effects run: their
 * key and event handlers are in place. The desktop host shows a window, and gives it the keyboard,
 * only then; a key pressed at a window shown before would reach a page that does not listen yet.
 */
export const WINDOW_READY_ATTRIBUTE = 'data-window-ready';

/**
 * Marks the window ready. Call it in the component that holds the window's view: a component's
 * effects run after those of everything it renders.
 */
export function useWindowReadyMark(): void {
  useEffect(() => {
    const root = document.documentElement;
    root.setAttribute(WINDOW_READY_ATTRIBUTE, '');
    return () => root.removeAttribute(WINDOW_READY_ATTRIBUTE);
  }, []);
}
