import type { CapturePrefKey } from './capture_prefs';
import type { SafeStorage } from './safe_storage';

/** Told of every capture preference the interface writes or re-reads; null means removed. */
export type CapturePrefsWriter = (key: CapturePrefKey, text: string | null) => void;

/**
 * The interface's writer of capture preferences for one window: writes go to local storage and to
 * the one registered writer, which mirrors them to the core. Created once per window by its entry.
 */
export class CapturePrefWriter {
  private writer: CapturePrefsWriter | null = null;

  /** The window's local storage, which the writer writes through; reads go to it directly. */
  constructor(readonly storage: SafeStorage) {}

  /** Registers the one writer of this window, replacing an earlier one. */
  set_capture_prefs_writer(writer: CapturePrefsWriter): void {
    this.writer = writer;
  }

  write_capture_pref(key: CapturePrefKey, text: string): void {
    this.storage.write(key, text);
    this.writer?.(key, text);
  }

  /** Tells the writer the key's current text again; nothing happens when storage cannot be read. */
  refresh_capture_pref(key: CapturePrefKey): void {
    const stored = this.storage.read(key);
    if (stored.readable) this.writer?.(key, stored.text);
  }
}
