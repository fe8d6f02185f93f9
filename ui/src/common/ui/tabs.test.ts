import { describe, expect, it } from 'vitest';
import { tab_for_key } from './tabs';

describe('keys of a tab list', () => {
  it.each([
    ['right moves on', 'ArrowRight', 0, 1],
    ['right wraps to the first', 'ArrowRight', 2, 0],
    ['left wraps to the last', 'ArrowLeft', 0, 2],
    ['Home goes to the first', 'Home', 2, 0],
    ['End goes to the last', 'End', 0, 2],
    ['other keys move nothing', 'Enter', 1, null],
  ])('%s', (_case, key, index, expected) => {
    expect(tab_for_key(key, index, 3)).toBe(expected);
  });
});
