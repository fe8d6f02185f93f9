import { describe, expect, it } from 'vitest';
import { moving_towards, new_run, run_fits, run_value, type ValueRun } from './composited_motion';

const run: ValueRun = { from: 100, to: 500, startMs: 1000, perMs: 0.1 };

describe('a value run on the compositor', () => {
  it.each([
    { name: 'at its start', at: 1000, value: 100 },
    { name: 'half-way', at: 3000, value: 300 },
    { name: 'held at its end', at: 9000, value: 500 },
    { name: 'before its start', at: 900, value: 100 },
  ])('shows its value $name', ({ at, value }) => {
    expect(run_value(run, at)).toBeCloseTo(value, 9);
  });

  it.each([
    { name: 'a value within the slack is kept', value: 302, motion: moving_towards(500, 0.1, 1), fits: true },
    { name: 'a value past the slack starts again (a cut skipped)', value: 360, motion: moving_towards(500, 0.1, 1), fits: false },
    { name: 'a new speed starts again', value: 300, motion: moving_towards(500, 0.2, 1), fits: false },
    { name: 'a new end starts again (the lane resized)', value: 300, motion: moving_towards(600, 0.1, 1), fits: false },
  ])('$name', ({ value, motion, fits }) => {
    expect(run_fits(run, value, motion, 3000)).toBe(fits);
  });

  it('allows a frame and a bit of drift, and at least the minimum step', () => {
    expect(moving_towards(500, 0.1, 1).tolerance).toBeCloseTo(4, 9);
    expect(moving_towards(500, 0.001, 1).tolerance).toBe(1);
  });

  it.each([
    { name: 'at its end', value: 500, motion: moving_towards(500, 0.1, 1) },
    { name: 'past its end', value: 520, motion: moving_towards(500, 0.1, 1) },
    { name: 'without speed', value: 200, motion: moving_towards(500, 0, 1) },
  ])('starts no run for a value $name', ({ value, motion }) => {
    expect(new_run(value, motion, 0)).toBeNull();
  });

  it('starts a run from the value now towards the end', () => {
    expect(new_run(250, moving_towards(500, 0.1, 1), 42)).toEqual({ from: 250, to: 500, startMs: 42, perMs: 0.1 });
  });
});
