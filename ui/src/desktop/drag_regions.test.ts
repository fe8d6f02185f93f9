import { describe, expect, it } from 'vitest';
import { starts_window_drag } from './drag_regions';

describe('drag regions', () => {
  it.each([
    ['a primary press on a region', { button: 0, isInRegion: true, isOnControl: false, detail: 1 }, true],
    ['a press outside any region', { button: 0, isInRegion: false, isOnControl: false, detail: 1 }, false],
    ['a press on a button in the region', { button: 0, isInRegion: true, isOnControl: true, detail: 1 }, false],
    ['the secondary button', { button: 2, isInRegion: true, isOnControl: false, detail: 1 }, false],
    ['the second press of a double click', { button: 0, isInRegion: true, isOnControl: false, detail: 2 }, false],
  ] as const)('%s', (_name, press, expected) => {
    expect(starts_window_drag(press)).toBe(expected);
  });
});
