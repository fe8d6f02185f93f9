// normalize_edit_state runs on every edit and for every rendered frame's layout; it must stay
// within 10 times the cost of structuredClone of the same state (vitest prints the ratio).
import { bench, describe } from 'vitest';
import { normalize_edit_state } from '../src/edit_model/state/edit_state_normalize';
import { to_track_form } from '../src/edit_model/tracks/track_form';
import { limits_state, LIMITS_DURATION_MS } from './limits_state';

const working = limits_state();
const stored = JSON.parse(JSON.stringify(to_track_form(working))) as unknown;

describe('a working state at every list limit', () => {
  bench('structuredClone', () => {
    structuredClone(working);
  });
  bench('normalize_edit_state', () => {
    normalize_edit_state(working, LIMITS_DURATION_MS, true);
  });
});

describe('the same state in its stored form', () => {
  bench('structuredClone', () => {
    structuredClone(stored);
  });
  bench('normalize_edit_state', () => {
    normalize_edit_state(stored, LIMITS_DURATION_MS, true);
  });
});
