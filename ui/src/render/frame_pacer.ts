/**
 * Decides which of the frames offered at a real-time rate are taken: one per interval, a late
 * frame taken at once, and the schedule started again after a stall or a clock that went back.
 */
export class FramePacer {
  private readonly interval: number;
  private due = -Infinity;
  private last = -Infinity;

  constructor(fps: number) {
    this.interval = 1000 / Math.max(1, Number.isFinite(fps) ? fps : 1);
  }

  /** Whether a frame offered at `now` (ms) is taken; a forced frame always is. */
  offer(now: number, force: boolean): boolean {
    if (!force && now < this.due - this.interval / 4) return false;
    const restart = force || now < this.last || now - this.due >= this.interval;
    this.due = restart ? now + this.interval : this.due + this.interval;
    this.last = now;
    return true;
  }
}
