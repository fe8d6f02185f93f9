import type { PlatformInfo } from './platform_info';

/** The longest a window's first view waits for the capture-preferences reconciliation. */
const PREFERENCES_GATE_MS = 500;

/**
 * Starts a window: the capture-preferences sync and the platform lookup run together. Resolves with
 * the platform once it is known and the preferences gate is open (the sync settled, or 500 ms passed,
 * after which a slow sync goes on behind the drawn view).
 */
export function startWindow(
  sync: () => Promise<void>,
  loadPlatform: () => Promise<PlatformInfo>,
): Promise<PlatformInfo> {
  const gate = new Promise<void>((open) => {
    const timer = setTimeout(open, PREFERENCES_GATE_MS);
    const settled = (): void => {
      clearTimeout(timer);
      open();
    };
    sync().then(settled, settled);
  });
  const platform = loadPlatform();
  return Promise.all([platform, gate]).then(([info]) => info);
}
