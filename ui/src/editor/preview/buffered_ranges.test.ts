import { describe, expect, it } from 'vitest';
import { edit_timeline_map } from '../../edit_model/tracks/edit_timeline';
import { buffered_ms, buffered_segments } from './buffered_ranges';

describe('buffered part of the progress bar', () => {
  const plain = edit_timeline_map(10_000, [], null);
  // 2–4 s cut away and the last 2 s trimmed off: the edit is 6 s long.
  const edited = edit_timeline_map(10_000, [{ id: 'c', startMs: 2000, endMs: 4000 }], { startMs: 0, endMs: 8000 });

  it.each([
    ['nothing buffered', plain, [], []],
    ['the first half', plain, [{ startMs: 0, endMs: 5000 }], [{ from: 0, to: 0.5 }]],
    ['two stretches apart, out of order', plain, [{ startMs: 6000, endMs: 8000 }, { startMs: 0, endMs: 1000 }], [{ from: 0, to: 0.1 }, { from: 0.6, to: 0.8 }]],
    ['a stretch that ends in a cut and one after it, joined', edited, [{ startMs: 0, endMs: 3000 }, { startMs: 4000, endMs: 5000 }], [{ from: 0, to: 0.5 }]],
    ['only the removed part', edited, [{ startMs: 2100, endMs: 3900 }], []],
    ['past the trim end', edited, [{ startMs: 7000, endMs: 10_000 }], [{ from: 5 / 6, to: 1 }]],
  ])('%s', (_name, map, buffered, segments) => {
    const shown = buffered_segments(map, buffered);
    expect(shown).toHaveLength(segments.length);
    shown.forEach((segment, index) => {
      expect(segment.from).toBeCloseTo(segments[index]!.from, 9);
      expect(segment.to).toBeCloseTo(segments[index]!.to, 9);
    });
  });

  it('shows nothing for an empty edit', () => {
    expect(buffered_segments(edit_timeline_map(0, [], null), [{ startMs: 0, endMs: 1000 }])).toEqual([]);
  });

  it('reads the media element\'s ranges in ms', () => {
    const ranges = { length: 2, start: (i: number) => [0, 3.5][i]!, end: (i: number) => [1.25, 4][i]! };
    expect(buffered_ms(ranges)).toEqual([{ startMs: 0, endMs: 1250 }, { startMs: 3500, endMs: 4000 }]);
  });
});
