import type { CaptureSource } from './capture_targets';
import type { RecordMode } from './record_modes';

export type CountdownKind = 'record' | 'screenshot';

export interface CountdownState {
  readonly value: number;
  readonly kind: CountdownKind;
  readonly mode: RecordMode | null;
}

export interface CountdownServices {
  showCountdown(source: CaptureSource | null, seconds: number): Promise<unknown>;
  hideCountdown(): Promise<unknown>;
  /** Tells the countdown window the number to show now. */
  sendValue(seconds: number): void;
  /** The bar's countdown state: the number while it runs, null once it ended. */
  changed(state: CountdownState | null): void;
  setTimer(callback: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

const TICK_MS = 1000;
// A countdown window loads its page when the count is asked for, and a desktop shows it only once
// that page drew: the count begins when the window says it shows, or after this long without a word.
const SHOW_LIMIT_MS = 2500;
// The countdown window must be gone before the capture starts, or it would be in it.
const AFTER_HIDE_MS = 120;

/**
 * The self-timer of the bar: counts down in the countdown window, one number a second, then runs
 * the action. One countdown at a time; cancelling drops the action.
 */
export class CountdownDriver {
  private timer: unknown = null;
  // Advanced by every run and cancel, so a late answer of an ended countdown does nothing.
  private generation = 0;
  private active = false;
  // Begins the count of the countdown waiting for its window; null while none waits.
  private begin: (() => void) | null = null;

  constructor(private readonly services: CountdownServices) {}

  get running(): boolean {
    return this.active;
  }

  run(kind: CountdownKind, source: CaptureSource | null, action: () => void, mode: RecordMode | null, seconds: number) {
    this.stopTimer();
    const generation = ++this.generation;
    if (!(seconds > 0)) {
      this.active = false;
      action();
      return;
    }
    this.active = true;
    const tick = (value: number) => {
      if (generation !== this.generation) return;
      if (value > 0) {
        // The first number was the bar's state from the start.
        if (value !== seconds) this.services.changed({ value, kind, mode });
        this.services.sendValue(value);
        this.timer = this.services.setTimer(() => tick(value - 1), TICK_MS);
        return;
      }
      this.timer = null;
      this.services.changed(null);
      const finish = () => {
        if (generation !== this.generation) return;
        this.timer = this.services.setTimer(() => {
          this.timer = null;
          if (generation !== this.generation) return;
          this.active = false;
          action();
        }, AFTER_HIDE_MS);
      };
      this.services.hideCountdown().then(finish, finish);
    };
    const begin = () => {
      if (generation !== this.generation || this.begin !== begin) return;
      this.begin = null;
      this.stopTimer();
      tick(seconds);
    };
    this.begin = begin;
    this.services.changed({ value: seconds, kind, mode });
    this.timer = this.services.setTimer(begin, SHOW_LIMIT_MS);
    // The window carries its first number in its address; without a window the count runs at once.
    this.services.showCountdown(source, seconds).catch(begin);
  }

  /** The countdown window shows its first number: the count begins now. */
  shown(): void {
    this.begin?.();
  }

  cancel(): void {
    this.generation++;
    this.begin = null;
    this.stopTimer();
    this.active = false;
    this.services.changed(null);
    this.services.hideCountdown().catch(() => undefined);
  }

  private stopTimer(): void {
    if (this.timer !== null) this.services.clearTimer(this.timer);
    this.timer = null;
  }
}
