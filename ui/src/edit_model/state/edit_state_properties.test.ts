import { describe, expect, it } from 'vitest';
import { normalize_edit_state } from './edit_state_normalize';
import { seeded_random } from '../../common/testing/seeded_random';
import { random_edit_state, random_json } from './testing/random_states';
import { to_track_form, to_working_form } from '../tracks/track_form';

const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;
const DURATIONS = [0, 50, 1000, 10000, 123456.5];
// Hundreds of states each: generous deadlines for a machine that runs other suites at once.
const DEADLINE = { timeout: 60_000 };

// What the core would store and hand back: JSON text, as the transport carries it.
const through_json = (value: unknown) => JSON.parse(JSON.stringify(value)) as unknown;

describe('edit states over seeded random input', () => {
  it('gives a valid working form for any JSON, and normalising again changes nothing', DEADLINE, () => {
    const random = seeded_random(20261216);
    for (let run = 0; run < 600; run += 1) {
      const input = run % 3 === 0 ? random_json(random) : { ...random_edit_state(random, 10000), extra: random_json(random) };
      const duration = DURATIONS[run % DURATIONS.length];
      const withCamera = run % 2 === 0;
      const once = normalize_edit_state(input, duration, withCamera);
      const text = JSON.stringify(once);
      expect(text, `run ${run}`).not.toMatch(/null|NaN|Infinity/);
      expect(LONE_SURROGATE.test(text), `run ${run}`).toBe(false);
      expect(normalize_edit_state(once, duration, withCamera), `run ${run}`).toEqual(once);
      expect(through_json(once), `run ${run}`).toEqual(once);
    }
  });

  it('reads a normalised state back unchanged from its stored form', DEADLINE, () => {
    const random = seeded_random(7);
    let withLayout = 0;
    let withPlacement = 0;
    for (let run = 0; run < 600; run += 1) {
      const duration = DURATIONS[1 + (run % (DURATIONS.length - 1))]!;
      const working = normalize_edit_state(random_edit_state(random, duration), duration, run % 2 === 0);
      if (working.timeline !== undefined) withLayout += 1;
      if (working.timeline?.placement !== undefined) withPlacement += 1;
      const stored = through_json(to_track_form(working));
      expect(normalize_edit_state(stored, duration, run % 2 === 0), `run ${run}`).toEqual(working);
      expect(normalize_edit_state(to_working_form(stored), duration, run % 2 === 0), `run ${run}`).toEqual(working);
    }
    // The generator must exercise layouts, not only the default one.
    expect(withLayout).toBeGreaterThan(200);
    expect(withPlacement).toBeGreaterThan(100);
  });

  it('converts a stored form of any JSON without throwing', DEADLINE, () => {
    const random = seeded_random(99);
    for (let run = 0; run < 500; run += 1) {
      const input = random_json(random);
      const stored = { version: 3, tracks: [random_json(random), { type: 'overlay', id: 'x', items: random_json(random) }], interactions: random_json(random) };
      expect(() => normalize_edit_state(stored, 5000, true)).not.toThrow();
      expect(() => to_track_form(input as Record<string, unknown>)).not.toThrow();
    }
  });
});
