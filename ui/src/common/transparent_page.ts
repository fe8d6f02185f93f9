import { useEffect } from 'react';

/**
 * Set by the desktop host on the root element of a window that cannot be transparent (no
 * compositing manager): clear pixels would show as black there, so the page keeps its background.
 */
export const OPAQUE_WINDOW_ATTRIBUTE = 'data-opaque-window';

/** Clears the page's background, so a transparent window shows what lies below it. */
export function useTransparentPage(): void {
  useEffect(() => {
    const { documentElement, body } = document;
    if (documentElement.hasAttribute(OPAQUE_WINDOW_ATTRIBUTE)) return undefined;
    const before = [documentElement.style.background, body.style.background];
    documentElement.style.background = 'transparent';
    body.style.background = 'transparent';
    return () => {
      documentElement.style.background = before[0] ?? '';
      body.style.background = before[1] ?? '';
    };
  }, []);
}
