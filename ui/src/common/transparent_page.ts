import { useEffect } from 'react';

/**
 * Set by the desktop host on the root element of a window that cannot be transparent (no
 * compositing manager): clear pixels would show as black there, so the page paints a backdrop.
 */
export const OPAQUE_WINDOW_ATTRIBUTE = 'data-opaque-window';

/** The backdrop of a floating panel in an opaque window: the panel's own surface, so the window reads as one panel. */
export const PANEL_BACKDROP = 'var(--hud)';

/**
 * Clears the page's background, so a transparent window shows what lies below it. In a window
 * that cannot be transparent, the page gets `opaqueBackdrop` instead (none: its own background).
 */
export function useTransparentPage(opaqueBackdrop?: string): void {
  useEffect(() => {
    const { documentElement, body } = document;
    const background = documentElement.hasAttribute(OPAQUE_WINDOW_ATTRIBUTE) ? opaqueBackdrop : 'transparent';
    if (background === undefined) return undefined;
    const before = [documentElement.style.background, body.style.background];
    documentElement.style.background = background;
    body.style.background = background;
    return () => {
      documentElement.style.background = before[0] ?? '';
      body.style.background = before[1] ?? '';
    };
  }, [opaqueBackdrop]);
}
