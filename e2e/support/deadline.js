import { setTimeout as delay } from 'node:timers/promises';

/**
 * Polls `probe` until it gives a value other than undefined, or fails with `what` once `ms` have
 * passed. For conditions that only a file or another process can tell.
 */
export async function waitFor(what, probe, ms = 15_000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await probe();
    if (value !== undefined) return value;
    if (Date.now() > end) throw new Error(`Timed out after ${ms} ms waiting for ${what}`);
    await delay(25);
  }
}
