import type { CapturePrefKey } from '../common/capture_prefs';

/** How long the first write of a batch waits for others before the batch goes to the core. */
const CAPTURE_PREFS_BATCH_MS = 150;

export type CapturePrefsBatch = Record<string, string | null>;

/**
 * Collects capture-preference changes into one batch per 150 ms. The timer starts at a batch's first
 * change and is not restarted by later ones, so no change waits longer than that; a later value for
 * the same key replaces the earlier one.
 */
export function createCapturePrefsBatch(
  send: (batch: CapturePrefsBatch) => void,
): (key: CapturePrefKey, text: string | null) => void {
  let pending: CapturePrefsBatch = {};
  let timer: ReturnType<typeof setTimeout> | null = null;
  const flush = (): void => {
    timer = null;
    const batch = pending;
    pending = {};
    send(batch);
  };
  return (key, text) => {
    pending[key] = text;
    timer ??= setTimeout(flush, CAPTURE_PREFS_BATCH_MS);
  };
}
