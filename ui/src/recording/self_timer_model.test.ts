import { describe, expect, it } from 'vitest';
import { enterCustom, timerRow, typedSeconds } from './self_timer_model';

describe('self-timer settings rows', () => {
  it.each([
    [0, { seconds: 0, custom: false }, { seconds: 15, custom: true }],
    [3, { seconds: 3, custom: false }, { seconds: 3, custom: true }],
    [7, { seconds: 7, custom: true }, { seconds: 7, custom: true }],
  ])('a stored %i opens as %j and goes custom as %j', (seconds, row, custom) => {
    expect(timerRow(seconds)).toEqual(row);
    expect(enterCustom(timerRow(seconds))).toEqual(custom);
  });

  it.each([
    ['12', 5, 12],
    ['90', 5, 60],
    ['0', 5, 1],
    ['2.6', 5, 3],
    ['', 5, 5],
    ['abc', 5, 5],
  ])('reads the typed %j (previous %i) as %i', (text, previous, seconds) => {
    expect(typedSeconds(text, previous)).toBe(seconds);
  });
});
