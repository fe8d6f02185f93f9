import { describe, expect, it } from 'vitest';
import { FrameLoop, type FrameScheduler, SETTLE_MS } from './frame_loop';

const FRAME_MS = 16;

/** Frames that come when the test says so, on a clock that advances a frame's time with each. */
function frames() {
  let clock = 0;
  let next = 1;
  const asked = new Map<number, () => void>();
  const scheduler: FrameScheduler = {
    request(run) {
      asked.set(next, run);
      return next++;
    },
    cancel: (handle) => void asked.delete(handle),
    now: () => clock,
  };
  /** Paints `count` frames, or fewer if the loop stops asking; answers how many ran. */
  const paint = (count: number) => {
    let ran = 0;
    for (let index = 0; index < count; index += 1) {
      clock += FRAME_MS;
      const waiting = [...asked.values()];
      asked.clear();
      if (waiting.length === 0) break;
      for (const run of waiting) run();
      ran += 1;
    }
    return ran;
  };
  return { scheduler, paint, asking: () => asked.size, idle: (ms: number) => (clock += ms) };
}

describe('FrameLoop', () => {
  it('draws for a moment after a change, then asks for no frame until woken again', () => {
    const { scheduler, paint, asking, idle } = frames();
    let draws = 0;
    const loop = new FrameLoop(() => void (draws += 1), () => false, scheduler);
    expect(asking()).toBe(0);
    loop.wake();
    const settling = paint(1000);
    expect(settling).toBeGreaterThanOrEqual(SETTLE_MS / FRAME_MS);
    expect(settling).toBeLessThanOrEqual(SETTLE_MS / FRAME_MS + 1);
    expect(asking()).toBe(0);
    expect(draws).toBe(settling);
    // A still editor costs no frames however long it stays so.
    idle(60_000);
    expect(paint(10)).toBe(0);
    loop.wake();
    expect(paint(1)).toBe(1);
    expect(draws).toBe(settling + 1);
  });

  it('asks for one frame at a time however often it is woken', () => {
    const { scheduler, paint, asking } = frames();
    let draws = 0;
    const loop = new FrameLoop(() => void (draws += 1), () => false, scheduler);
    for (let index = 0; index < 5; index += 1) loop.wake();
    expect(asking()).toBe(1);
    paint(1);
    expect(draws).toBe(1);
  });

  it('keeps drawing while the clock moves or a draw is not done, and stops once neither holds', () => {
    const rows = [
      { what: 'playback', moving: true, pending: false },
      { what: 'a picture not ready', moving: false, pending: true },
    ];
    for (const row of rows) {
      const { scheduler, paint, asking } = frames();
      const state = { moving: row.moving, pending: row.pending };
      const loop = new FrameLoop(() => state.pending, () => state.moving, scheduler);
      loop.wake();
      const wellPastSettling = 5 * Math.ceil(SETTLE_MS / FRAME_MS);
      expect(paint(wellPastSettling), row.what).toBe(wellPastSettling);
      expect(asking(), row.what).toBe(1);
      state.moving = false;
      state.pending = false;
      expect(paint(1), row.what).toBe(1);
      expect(asking(), row.what).toBe(0);
    }
  });

  it('cancels its frame when stopped and starts afresh when woken after', () => {
    const { scheduler, paint, asking } = frames();
    let draws = 0;
    const loop = new FrameLoop(() => void (draws += 1), () => true, scheduler);
    loop.wake();
    paint(3);
    loop.stop();
    expect(asking()).toBe(0);
    expect(paint(3)).toBe(0);
    expect(draws).toBe(3);
    loop.wake();
    paint(2);
    expect(draws).toBe(5);
  });
});
