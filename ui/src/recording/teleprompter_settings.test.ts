import { describe, expect, it } from 'vitest';
import {
  clampTeleprompterSettings,
  DEFAULT_TELEPROMPTER_SETTINGS,
  focusMask,
  parseStoredTeleprompter,
  readingTimeLeft,
  readingTimeText,
  scrollSpeed,
} from './teleprompter_settings';

describe('settings', () => {
  it.each([
    ['nothing', undefined, {}],
    ['too fast', { wordsPerMinute: 500 }, { wordsPerMinute: 260 }],
    ['an unknown theme', { theme: 'neon' }, { theme: 'dark' }],
    ['text where numbers go', { fontSize: '40', opacity: null }, {}],
    ['rounding', { lineHeight: 1.4567, markerPosition: 0.333, fontSize: 37.6 }, { lineHeight: 1.46, markerPosition: 0.33, fontSize: 38 }],
    ['below the bounds', { lineWidth: 10, opacity: 0.1 }, { lineWidth: 40, opacity: 0.5 }],
    ['non-bool switches', { mirror: 'yes', focusMode: 0 }, {}],
    ['good values kept', { scrollMode: 'manual', align: 'center', flip: true, splitMode: 'lines' }, { scrollMode: 'manual', align: 'center', flip: true, splitMode: 'lines' }],
  ])('clamps %s', (_name, stored, changes) => {
    expect(clampTeleprompterSettings(stored)).toEqual({ ...DEFAULT_TELEPROMPTER_SETTINGS, ...changes });
  });

  it.each([
    [null, null],
    ['', null],
    ['{oops', null],
    ['"text"', null],
    ['{"script":42}', { settings: DEFAULT_TELEPROMPTER_SETTINGS, script: '' }],
    ['{"script":"Hi","settings":{"fontSize":200}}', { settings: { ...DEFAULT_TELEPROMPTER_SETTINGS, fontSize: 96 }, script: 'Hi' }],
  ])('reads the stored state %j', (text, expected) => {
    expect(parseStoredTeleprompter(text)).toEqual(expected);
  });
});

describe('scrolling and reading time', () => {
  it('passes 1,400 words at 140 words a minute in ten minutes', () => {
    const range = 8000;
    const speed = scrollSpeed(range, 1400, 140);
    expect((range / speed) * 1000).toBeCloseTo(600_000, 6);
    expect(readingTimeLeft(1400, 140, 0, range)).toBe(600_000);
    expect(readingTimeLeft(1400, 140, range / 4, range)).toBe(450_000);
    expect(readingTimeLeft(1400, 140, 0, 0)).toBe(600_000);
  });

  it.each([
    [0, 100, 140],
    [100, 0, 140],
    [100, 10, 0],
  ])('does not move with range %i, %i words, %i wpm', (range, words, wpm) => {
    expect(scrollSpeed(range, words, wpm)).toBe(0);
  });

  it.each([
    [70, 140, '30s'],
    [140, 140, '1m 00s'],
    [400, 140, '2m 51s'],
  ])('reads %i words at %i wpm in %s', (words, wpm, text) => {
    expect(readingTimeText(words, wpm)).toBe(text);
  });

  it('keeps the focus mask stops within the view', () => {
    expect(focusMask(0.05)).toContain('black 0%, black 27%');
    expect(focusMask(0.9)).toContain('black 80%, black 100%');
  });
});
