import { describe, expect, it } from 'vitest';
import { barWindowSize, elapsedText, nextKeystrokeMode } from './recorder_bar_state';

describe('the bar’s small rules', () => {
  it.each([
    [0, '0:00'],
    [1499, '0:01'],
    [59_600, '1:00'],
    [3_599_400, '59:59'],
    [3_600_000, '1:00:00'],
    [-500, '0:00'],
  ])('shows %i ms as %s', (ms, text) => {
    expect(elapsedText(ms)).toBe(text);
  });

  it.each([
    ['off', 'all', 'all'],
    ['off', 'shortcuts', 'shortcuts'],
    ['off', null, 'shortcuts'],
    ['off', 'everything', 'shortcuts'],
    ['all', null, 'off'],
    ['shortcuts', 'all', 'off'],
  ] as const)('turns keystrokes %s (last on: %s) to %s', (current, last, next) => {
    expect(nextKeystrokeMode(current, last)).toBe(next);
  });

  it.each([
    [360.2, 255.9, null, { width: 377, height: 272 }],
    [360, 256, { width: 376, height: 272 }, null],
    [0, 0, null, null],
    [Number.NaN, 40, null, null],
  ])('asks for the window size of a %d × %d box', (width, height, last, size) => {
    expect(barWindowSize(width, height, last)).toEqual(size);
  });
});
