import { describe, expect, it } from 'vitest';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import { swap_depth } from './object_depth';

const objects = normalize_edit_state(
  {
    objects: [
      { id: 'a', kind: 'rectangle', startMs: 0, endMs: 1000, zIndex: 0 },
      { id: 'b', kind: 'rectangle', startMs: 0, endMs: 1000, zIndex: 1 },
      { id: 'c', kind: 'rectangle', startMs: 0, endMs: 1000, zIndex: 2 },
    ],
  },
  10_000,
  false,
).objects;

const depths = (list: readonly { id: string; zIndex: number }[]) => Object.fromEntries(list.map((object) => [object.id, object.zIndex]));

describe('object depth', () => {
  it.each([
    { name: 'bringing the middle object forward swaps it with the front one', id: 'b', step: 1, expected: { a: 0, b: 2, c: 1 } },
    { name: 'sending the middle object backward swaps it with the back one', id: 'b', step: -1, expected: { a: 1, b: 0, c: 2 } },
    { name: 'bringing the front-most object forward changes nothing', id: 'c', step: 1, expected: { a: 0, b: 1, c: 2 } },
    { name: 'sending the back-most object backward changes nothing', id: 'a', step: -1, expected: { a: 0, b: 1, c: 2 } },
  ] as const)('$name', ({ id, step, expected }) => {
    expect(depths(swap_depth(objects, id, step))).toEqual(expected);
  });
});
