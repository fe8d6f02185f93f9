// Moving an element with the playhead without touching the page every frame. A transform written
// per frame makes the engine rebuild its layers each frame, which on a large page costs more than
// the frame itself; a linear animation runs on the compositor instead and is only started again
// when the value it shows has drifted from the one read from the video.

/** A straight run of a value: `from` at `startMs` on the page's clock, changing by `perMs` until `to`. */
export interface ValueRun {
  readonly from: number;
  readonly to: number;
  readonly startMs: number;
  readonly perMs: number;
}

/** Where a value is heading while it moves: its speed per millisecond, its end and the drift allowed. */
export interface ValueMotion {
  readonly perMs: number;
  readonly to: number;
  readonly tolerance: number;
}

// How far behind or ahead of the video a moving value may show, in the video's time: a little over
// a frame, as the video's clock is read once per animation frame.
const SLACK_MS = 40;

/** A value moving by `perMs` towards `to`, allowed to drift by a frame's worth of it and at least `minimumStep`. */
export function moving_towards(to: number, perMs: number, minimumStep: number): ValueMotion {
  return { perMs, to, tolerance: Math.max(minimumStep, Math.abs(perMs) * SLACK_MS) };
}

/** The value a run shows at `nowMs`, held at its end once there. */
export function run_value(run: ValueRun, nowMs: number): number {
  const value = run.from + Math.max(0, nowMs - run.startMs) * run.perMs;
  return run.perMs >= 0 ? Math.min(run.to, value) : Math.max(run.to, value);
}

/** Whether a run under way still shows `value` closely enough and heads the same way at the same speed. */
export function run_fits(run: ValueRun | null, value: number, motion: ValueMotion, nowMs: number): boolean {
  if (run === null) return false;
  const sameSpeed = Math.abs(run.perMs - motion.perMs) <= Math.abs(motion.perMs) * 1e-3;
  return sameSpeed && run.to === motion.to && Math.abs(run_value(run, nowMs) - value) <= motion.tolerance;
}

/** The run to start for a value now moving; null when it has nowhere to go (at or past its end, or no speed). */
export function new_run(value: number, motion: ValueMotion, nowMs: number): ValueRun | null {
  const distance = motion.to - value;
  if (motion.perMs === 0 || distance === 0 || Math.sign(distance) !== Math.sign(motion.perMs)) return null;
  return { from: value, to: motion.to, startMs: nowMs, perMs: motion.perMs };
}

function page_clock(): number {
  const time = typeof document !== 'undefined' ? document.timeline?.currentTime : null;
  return typeof time === 'number' ? time : performance.now();
}

/**
 * One element's transform following a value read each frame: written as a style while the value
 * rests, run as a linear animation while it moves (engines without animations get the style each
 * frame). `transform` turns the value into the transform shown.
 */
export class CompositedMotion {
  private run: ValueRun | null = null;
  private animation: Animation | null = null;
  private element: HTMLElement | null = null;
  private written: string | null = null;

  constructor(private readonly transform: (value: number) => string) {}

  /** Shows `value` on `element`; `motion` says how it moves now, null while it rests. */
  follow(element: HTMLElement | null, value: number, motion: ValueMotion | null): void {
    if (element !== this.element) {
      this.stop();
      this.element = element;
      this.written = null;
    }
    if (element === null) return;
    const nowMs = page_clock();
    if (motion !== null && typeof element.animate === 'function') {
      if (run_fits(this.run, value, motion, nowMs)) return;
      const run = new_run(value, motion, nowMs);
      if (run !== null) {
        this.stop();
        const animation = element.animate([{ transform: this.transform(run.from) }, { transform: this.transform(run.to) }], {
          duration: (run.to - run.from) / run.perMs,
          easing: 'linear',
          fill: 'forwards',
        });
        // From this frame's time, not the next frame's, so that the run and the page agree.
        animation.startTime = nowMs;
        this.animation = animation;
        this.run = run;
        return;
      }
    }
    this.stop();
    const text = this.transform(value);
    if (text === this.written) return;
    element.style.transform = text;
    this.written = text;
  }

  /** Ends any run; the element shows its written style again. */
  stop(): void {
    this.animation?.cancel();
    this.animation = null;
    this.run = null;
  }
}
