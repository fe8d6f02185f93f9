import { error_text } from '../../common/error_text';
import type { EditorDocument, SaveStatus } from './editor_document';

export const SAVE_DELAY_MS = 450;
const FLUSH_POLL_MS = 25;
export const SAVE_FAILED = 'Could not save video edits';
export const FLUSH_FAILED = 'Your edits could not be saved yet, so the version stayed open. Try again.';

export interface Timers {
  set(run: () => void, ms: number): unknown;
  clear(handle: unknown): void;
}

export const WINDOW_TIMERS: Timers = {
  set: (run, ms) => setTimeout(run, ms),
  clear: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export interface SaveQueueServices {
  /** Writes one document; rejects with the sentence to show when the save failed. */
  save(document: EditorDocument): Promise<void>;
  status(status: SaveStatus): void;
  failed(message: string): void;
  timers: Timers;
}

/**
 * Writes the editor's changes back, one save at a time: changes within 450 ms of each other make
 * one save, and only the newest unsaved document is ever written. A failed save keeps its document
 * pending for the next try.
 */
export class SaveQueue {
  private pending: EditorDocument | null = null;
  private inFlight = false;
  private timer: unknown = null;
  private disposed = false;

  // Held for the editor's life; the editor disposes the queue when it is built anew.
  constructor(private readonly services: SaveQueueServices) {}

  get isSaving(): boolean {
    return this.inFlight;
  }

  get hasPending(): boolean {
    return this.pending !== null;
  }

  /** A new document to save: it replaces any unsaved one and restarts the wait. */
  change(document: EditorDocument): void {
    if (this.disposed) return;
    this.pending = document;
    this.services.status('dirty');
    this.cancelTimer();
    this.timer = this.services.timers.set(() => {
      this.timer = null;
      void this.saveNow();
    }, SAVE_DELAY_MS);
  }

  /** Starts saving what is pending unless a save is already running; resolves when this run ends. */
  async saveNow(): Promise<void> {
    this.cancelTimer();
    if (this.inFlight || this.pending === null || this.disposed) return;
    this.inFlight = true;
    this.services.status('saving');
    try {
      while (this.pending !== null && !this.disposed) {
        const document = this.pending;
        this.pending = null;
        try {
          await this.services.save(document);
        } catch (error) {
          this.pending ??= document;
          this.services.status('error');
          this.services.failed(error_text(error, SAVE_FAILED));
          return;
        }
      }
      if (!this.disposed) this.services.status('saved');
    } finally {
      this.inFlight = false;
    }
  }

  /** Saves everything now; fails with the flush sentence when something is still unsaved after it. */
  async flush(): Promise<void> {
    this.cancelTimer();
    await this.waitForSave();
    await this.saveNow();
    if (this.pending !== null) throw new Error(FLUSH_FAILED);
  }

  /** Before publishing, which saves the current document itself: nothing more is written from here. */
  async settle(): Promise<void> {
    this.cancelTimer();
    await this.waitForSave();
    this.pending = null;
  }

  /** Forgets the unsaved document without writing it (the user chose another writer's state). */
  drop(): void {
    this.cancelTimer();
    this.pending = null;
  }

  dispose(): void {
    this.disposed = true;
    this.drop();
  }

  private async waitForSave(): Promise<void> {
    while (this.inFlight) {
      await new Promise<void>((done) => this.services.timers.set(done, FLUSH_POLL_MS));
    }
  }

  private cancelTimer(): void {
    if (this.timer !== null) this.services.timers.clear(this.timer);
    this.timer = null;
  }
}
