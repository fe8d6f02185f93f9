import { describe, expect, it } from 'vitest';
import { check_clip_range, new_version_id, next_default_version_name, range_label } from './version_rules';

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
