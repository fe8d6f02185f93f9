import { type CapturePrefsPatch, is_capture_pref_key, reconcile_capture_prefs } from '../common/capture_prefs';
import type { CapturePrefWriter } from '../common/capture_pref_writer';
import type { SafeStorage } from '../common/safe_storage';
import { createCapturePrefsBatch } from './capture_prefs_batch';

// The sync calls these two past `desktop_api`: they are the shell's own traffic, not a feature's.
const GET_CAPTURE_PREFS = 'get_capture_prefs';
const UPDATE_CAPTURE_PREFS = 'update_capture_prefs';

export interface CapturePrefsSyncContext {
  readonly invoke: (command: string, args: object) => Promise<unknown>;
  readonly storage: SafeStorage;
  readonly writer: CapturePrefWriter;
  /** Subscribes to changes another window of the origin made to local storage (null key: cleared). */
  readonly onStorageChange: (handler: (key: string | null, text: string | null) => void) => void;
}

/**
 * Brings this window's local storage in line with the core's capture preferences, then mirrors every
 * later change to the core. Settles once the start-up reconciliation is done or given up; never
 * rejects. A core that refuses or lacks the commands leaves the window without a mirror.
 */
export async function sync_capture_prefs(context: CapturePrefsSyncContext): Promise<void> {
  let reply: unknown;
  try {
    reply = await context.invoke(GET_CAPTURE_PREFS, {});
  } catch {
    return;
  }
  if (reply === null || reply === undefined) return;

  const { toLocal, toCore } = reconcile_capture_prefs(reply, (key) => context.storage.text(key));
  // The plain write, not the writer: these texts came from the core and need not go back.
  for (const [key, text] of toLocal) context.storage.write(key, text);

  const send = (patch: CapturePrefsPatch): void => {
    // The core answers a bad name or size with a sentence; local storage keeps its value either way.
    context.invoke(UPDATE_CAPTURE_PREFS, { patch }).catch(() => undefined);
  };
  if (toCore !== null) send(toCore);

  const queue = createCapturePrefsBatch((storage) => send({ storage }));
  context.writer.set_capture_prefs_writer(queue);
  context.onStorageChange((key, text) => {
    if (is_capture_pref_key(key)) queue(key, text);
  });
}
