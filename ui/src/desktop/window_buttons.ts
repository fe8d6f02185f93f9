import { useWindowServices } from './window_context';

/**
 * Whether the system draws the window's buttons over the page's top-left corner, so the page
 * leaves room there: on macOS only; elsewhere the window manager's title bar holds them.
 */
export function useWindowButtonsOverPage(): boolean {
  return useWindowServices().platform.os === 'macos';
}
