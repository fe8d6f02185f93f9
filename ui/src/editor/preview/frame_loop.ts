/** Animation frames and the page's clock, as a frame loop asks for them. */
export interface FrameScheduler {
  /** Calls `run` before the next frame is painted; the answer is the request's handle. */
  request(run: () => void): number;
  cancel(handle: number): void;
  /** Milliseconds on a clock that only goes forward. */
  now(): number;
}

export const PAGE_FRAMES: FrameScheduler = {
  request: (run) => requestAnimationFrame(run),
  cancel: (handle) => cancelAnimationFrame(handle),
  now: () => performance.now(),
};

/**
 * After the last change a loop keeps drawing this long, for what arrives some frames later: the
 * picture decoded after a seek, a size the page laid out afresh.
 */
export const SETTLE_MS = 500;

/**
 * Draws on animation frames only while there is something to draw. The engine composes the whole
 * window for every frame a page asks for, even one that changes nothing, which on a machine
 * painting without a graphics device costs whole processor cores while the editor sits still.
 * The loop runs on every frame while `moving` says the picture changes by itself (playback) or the
 * last `draw` answered that it is not done yet, and for `SETTLE_MS` after each `wake`; then it
 * asks for no frame until woken again. Main thread only.
 */
export class FrameLoop {
  private handle: number | null = null;
  private settleUntil = Number.NEGATIVE_INFINITY;

  constructor(
    /** Answers true while what it shows is still on its way (a picture not ready yet). */
    private readonly draw: () => boolean | void,
    private readonly moving: () => boolean,
    private readonly frames: FrameScheduler = PAGE_FRAMES,
  ) {}

  /** Something the loop draws from may have changed: draw from the next frame on. */
  wake(): void {
    this.settleUntil = this.frames.now() + SETTLE_MS;
    this.handle ??= this.frames.request(this.frame);
  }

  /** Cancels the frame asked for; a later `wake` starts the loop again. */
  stop(): void {
    if (this.handle !== null) this.frames.cancel(this.handle);
    this.handle = null;
  }

  private readonly frame = (): void => {
    this.handle = null;
    const pending = this.draw() === true;
    if (pending || this.moving() || this.frames.now() < this.settleUntil) this.handle = this.frames.request(this.frame);
  };
}
