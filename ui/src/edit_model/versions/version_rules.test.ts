import { describe, expect, it } from 'vitest';
import {
  check_clip_range,
  check_version_limit,
  clip_ranges_from_chapters,
  new_version_id,
  next_default_version_name,
  range_from_words,
  range_label,
  version_name,
  version_name_suffix,
} from './version_rules';

describe('new_version_id', () => {
  it('takes ten letters or digits of the UUID, lower-cased, which the core accepts as an id', () => {
    expect(new_version_id(() => 'AB-12cd-EF34-5678-9999')).toBe('v-ab12cdef34');
    expect(new_version_id()).toMatch(/^v-[0-9a-z]{10}$/);
  });
});

describe('next_default_version_name', () => {
  it.each([
    ['version', ['Main'], 'Version 2'],
    ['version', ['Main', 'Version 2', 'version 3'], 'Version 4'],
    ['version', [' VERSION 2 ', 'Version 4'], 'Version 3'],
    ['clip', ['Main'], 'Clip 1'],
    ['clip', ['Main', 'Clip 1', 'clip 2'], 'Clip 3'],
  ] as const)('%s over %j', (kind, names, expected) => {
    expect(next_default_version_name(kind, names)).toBe(expected);
  });
});

describe('check_clip_range', () => {
  const tooShort = 'A clip must be at least 0.5 seconds long and inside the recording (0–60000 ms).';
  it.each([
    ['a stretch inside', 1000, 5000, { range: { startMs: 1000, endMs: 5000 } }],
    ['rounded and clamped', -20.4, 70_000.6, { range: { startMs: 0, endMs: 60_000 } }],
    ['exactly half a second', 2000, 2500, { range: { startMs: 2000, endMs: 2500 } }],
    ['10.2 s to 10.6 s', 10_200, 10_600, { error: tooShort }],
    ['reversed', 5000, 1000, { error: tooShort }],
    ['past the end', 61_000, 62_000, { error: tooShort }],
    ['not a number', Number.NaN, 1000, { error: 'A clip needs startMs and endMs in source-time milliseconds.' }],
    ['missing', undefined, 1000, { error: 'A clip needs startMs and endMs in source-time milliseconds.' }],
  ])('%s', (_, start, end, expected) => {
    expect(check_clip_range(start, end, 60_000)).toEqual(expected);
  });
});

describe('range_label', () => {
  it.each([
    [{ startMs: 0, endMs: 59_999 }, '0:00–0:59'],
    [{ startMs: 65_400, endMs: 3_725_000 }, '1:05–62:05'],
  ])('%j', (range, label) => {
    expect(range_label(range)).toBe(label);
  });
});

describe('check_version_limit', () => {
  it.each([
    [48, 1, null],
    [49, 1, 'A recording can have up to 50 versions, Main included (this one has 50).'],
    [47, 3, 'A recording can have up to 50 versions, Main included (this one has 48).'],
    [47, 2, null],
  ])('%i versions besides Main, adding %i', (versions, adding, sentence) => {
    const check = () => check_version_limit(versions, adding);
    if (sentence === null) expect(check).not.toThrow();
    else expect(check).toThrow(sentence);
  });
});

describe('version_name', () => {
  it.each([
    ['  Launch\n\t cut  ', 'Launch cut'],
    ['   ', 'Fallback'],
    [42, 'Fallback'],
    [`${'é'.repeat(79)} 😀😀`, `${'é'.repeat(79)} `],
    [`${'a'.repeat(79)}😀x`, `${'a'.repeat(79)}😀`],
  ])('%j', (given, expected) => {
    expect(version_name(given, 'Fallback')).toBe(expected);
  });

  it('adds a version\'s name to file names, and nothing for Main', () => {
    expect(version_name_suffix({ id: 'v-1', name: 'Short' })).toBe(' - Short');
    expect(version_name_suffix({ id: 'main', name: 'Main' })).toBe('');
    expect(version_name_suffix(null)).toBe('');
  });
});

describe('range_from_words', () => {
  const words = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13].map((i) => ({ start: i * 1000 + 100, end: i * 1000 + 900 }));
  it.each([
    ['in order', 5, 12, { startMs: 5100, endMs: 12_900 }],
    ['reversed', 12, 5, { startMs: 5100, endMs: 12_900 }],
    ['one word', 3, undefined, { startMs: 3100, endMs: 3900 }],
    ['past the last word', 12, 99, { startMs: 12_100, endMs: 13_900 }],
    ['below the first word', -4, 0, { startMs: 100, endMs: 900 }],
  ])('%s', (_what, from, to, expected) => {
    expect(range_from_words(words, from, to)).toEqual(expected);
  });

  it.each([
    ['no words', [], 0, 0],
    ['a first word after the last', [{ start: 0, end: 10 }], 5, 7],
  ])('refuses %s', (_what, list, from, to) => {
    expect(() => range_from_words(list, from, to)).toThrow('Choose transcript words that exist (indexes from get_transcript).');
  });
});

describe('clip_ranges_from_chapters', () => {
  it('makes one clip a chapter, sorted, without doubles, stretches under half a second or chapters outside', () => {
    const chapters = [
      { startMs: 30_000.4, label: '  Setup  ' },
      { startMs: 0, label: '' },
      { startMs: 30_000, label: 'Same start' },
      { startMs: 59_800, label: 'Too short' },
      { startMs: 60_000, label: 'At the end' },
      { startMs: -5, label: 'Before' },
      { startMs: Number.NaN, label: 'Nowhere' },
      { startMs: 45_000, label: 'Demo' },
    ];
    expect(clip_ranges_from_chapters(chapters, 60_000.2)).toEqual([
      { name: 'Chapter 1', startMs: 0, endMs: 30_000 },
      { name: 'Setup', startMs: 30_000, endMs: 45_000 },
      { name: 'Demo', startMs: 45_000, endMs: 59_800 },
    ]);
  });
});
