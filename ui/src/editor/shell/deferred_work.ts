/** When the page has time for one more piece of put-off work. */
export interface IdleSlots {
  /** Calls `run` at the next moment the page has time for; the answer cancels that call. */
  next(run: () => void): () => void;
}

/** A piece of work waits at most this long for an idle period of a page that reports them. */
const IDLE_TIMEOUT_MS = 3000;

/**
 * Idle periods where the engine reports them (requestIdleCallback); elsewhere (WebKit has none)
 * the moment right after the next frame was painted, so that one piece of work holds back at most
 * one frame and the frames in between still paint.
 */
export const PAGE_IDLE_SLOTS: IdleSlots = {
  next(run) {
    if (typeof requestIdleCallback === "function") {
      const id = requestIdleCallback(run, { timeout: IDLE_TIMEOUT_MS });
      return () => cancelIdleCallback(id);
    }
    let timer: ReturnType<typeof setTimeout> | null = null;
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(run, 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      if (timer !== null) clearTimeout(timer);
    };
  },
};

/**
 * Work the editor puts off until what the user opened it for is on the screen: theme previews,
 * stills for the panels. Jobs are held until `open`, then run one at a time, each in an idle slot
 * of its own, in the order they were added. A job's owner takes it out when it no longer needs it
 * (a panel that closes), so nothing runs for an editor that is gone. Main thread only.
 */
export class DeferredWork {
  private readonly jobs: { readonly run: () => void }[] = [];
  private opened = false;
  private waiting = false;

  constructor(private readonly slots: IdleSlots = PAGE_IDLE_SLOTS) {}

  /** Queues `run`; the answer takes it out again if it has not run yet. */
  add(run: () => void): () => void {
    const job = { run };
    this.jobs.push(job);
    this.pump();
    return () => {
      const index = this.jobs.indexOf(job);
      if (index >= 0) this.jobs.splice(index, 1);
    };
  }

  /** Lets the held jobs run from now on; opening again changes nothing. */
  open(): void {
    this.opened = true;
    this.pump();
  }

  private pump(): void {
    if (!this.opened || this.waiting || this.jobs.length === 0) return;
    this.waiting = true;
    this.slots.next(() => {
      this.waiting = false;
      const job = this.jobs.shift();
      // The next job gets a slot of its own even when this one fails.
      try {
        job?.run();
      } finally {
        this.pump();
      }
    });
  }
}
