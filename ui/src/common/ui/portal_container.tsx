import { createContext, useContext } from 'react';

/**
 * Where floating panels (menus, tooltips) of a subtree are put: the document's body unless an
 * element is given. An element shown fullscreen gives itself, since only its own subtree shows.
 */
export const PortalContainer = createContext<HTMLElement | null>(null);

export function usePortalContainer(): HTMLElement | undefined {
  return useContext(PortalContainer) ?? undefined;
}
