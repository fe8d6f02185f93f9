import { describe, expect, it } from 'vitest';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import { dropped_range } from '../timeline/insert_drag';
import { add_cut, nudge_range, TOO_MANY_CUTS } from './item_edits';
import { new_object } from './new_items';

const D = 10_000;
const WHOLE = { trim: { startMs: 0, endMs: D }, durationMs: D };

describe('adding a cut', () => {
  const state = normalize_edit_state({ cuts: [{ id: 'c1', startMs: 2000, endMs: 3000 }] }, D, false);

  it('merges a cut that overlaps another and answers the merged one', () => {
    const added = add_cut(state, { startMs: 2500, endMs: 4000 }, 'c2', D);
    expect(added).toEqual({ state: { ...state, cuts: [{ id: 'c1', startMs: 2000, endMs: 4000 }] }, cutId: 'c1' });
  });

  it('refuses a new cut at the limit, but still merges into an existing one', () => {
    const full = normalize_edit_state({ cuts: Array.from({ length: 100 }, (_, n) => ({ id: `c${n}`, startMs: n * 50_000, endMs: n * 50_000 + 200 })) }, 10_000_000, false);
    expect(add_cut(full, { startMs: 20_000, endMs: 21_000 }, 'x', 10_000_000)).toEqual({ error: TOO_MANY_CUTS });
    expect('state' in add_cut(full, { startMs: 100, endMs: 1000 }, 'x', 10_000_000)).toBe(true);
  });
});

describe('new items and drops near the end', () => {
  it('starts a 3 s text tile dropped 1 s before the end 3 s before it', () => {
    expect(dropped_range(9000, 3000, D)).toEqual({ startMs: 7000, endMs: 10_000 });
  });

  it('caps a drop at the recording and keeps a drop at 0 at 0', () => {
    expect(dropped_range(500, 3000, 2000)).toEqual({ startMs: 0, endMs: 2000 });
    expect(dropped_range(-40, 800, D)).toEqual({ startMs: 0, endMs: 800 });
  });

  it('stacks a new object one above the highest', () => {
    const objects = normalize_edit_state({ objects: [{ id: 'a', kind: 'rectangle', startMs: 0, endMs: 1000, zIndex: 4 }] }, D, false).objects;
    expect(new_object('b', 'callout', 0, WHOLE, null, objects)).toMatchObject({ zIndex: 5, fill: '#111827dd', text: 'Add your callout' });
    expect(new_object('b', 'arrow', 0, WHOLE, null, [])).toMatchObject({ zIndex: 0, width: 0.3, height: 0.1 });
  });

  it('nudges within the recording', () => {
    expect(nudge_range({ startMs: 9500, endMs: 9900 }, 1000, D)).toEqual({ startMs: 9600, endMs: 10_000 });
    expect(nudge_range({ startMs: 50, endMs: 150 }, -100, D)).toEqual({ startMs: 0, endMs: 100 });
  });
});
