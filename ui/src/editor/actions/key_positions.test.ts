import { describe, expect, it } from 'vitest';
import { keys_placed_at, place_all_label } from './key_positions';

describe('placing all key badges', () => {
  const keys = [
    { id: 'a', startMs: 0, endMs: 2000, label: '⌘ K', x: 0.3, y: 0.3 },
    { id: 'b', startMs: 3000, endMs: 4000, label: '⇧ A', x: 0.9, y: 0.1 },
  ];

  it.each([
    ['bottom', 0.5, 0.88],
    ['bottomLeft', 0.2, 0.88],
    ['bottomRight', 0.8, 0.88],
    ['top', 0.5, 0.12],
  ] as const)('moves every badge to %s, keeping its time and label', (position, x, y) => {
    expect(keys_placed_at(keys, position)).toEqual(keys.map((key) => ({ ...key, x, y })));
  });

  it.each([
    [1, 'Place all 1 key badge'],
    [3, 'Place all 3 key badges'],
  ])('names %i badges', (count, label) => {
    expect(place_all_label(count)).toBe(label);
  });
});
