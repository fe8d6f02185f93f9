import { describe, expect, it } from 'vitest';
import { block_box, dragged_range, keyboard_range, snapped_cut, time_at } from './timeline_geometry';

const D = 10_000;

describe('the timeline scale', () => {
  it.each([
    { x: 100, time: 0 },
    { x: 50, time: 0 },
    { x: 350, time: 5000 },
    { x: 600, time: 10_000 },
    { x: 101, time: 20 },
  ])('maps x $x to $time ms', ({ x, time }) => {
    expect(time_at(x, 100, 500, D)).toBe(time);
  });

  it('draws short items at least 1.2 % wide, and inside the scale at the end', () => {
    expect(block_box({ startMs: 9990, endMs: 10_000 }, D)).toEqual({ left: 98.8, width: 1.2 });
  });
});

describe('moving and resizing an item', () => {
  const item = { startMs: 2000, endMs: 4000 };
  it.each([
    { name: 'a start dragged past the end stops 100 ms before it', handle: 'start', delta: 5000, range: { startMs: 3900, endMs: 4000 } },
    { name: 'a start dragged before 0 stops at 0', handle: 'start', delta: -9000, range: { startMs: 0, endMs: 4000 } },
    { name: 'an end dragged before the start stops 100 ms after it', handle: 'end', delta: -5000, range: { startMs: 2000, endMs: 2100 } },
    { name: 'an end dragged past the recording stops at its end', handle: 'end', delta: 9000, range: { startMs: 2000, endMs: 10_000 } },
    { name: 'a body moved to the far right ends at D', handle: 'body', delta: 20_000, range: { startMs: 8000, endMs: 10_000 } },
    { name: 'a body moved to the far left starts at 0', handle: 'body', delta: -20_000, range: { startMs: 0, endMs: 2000 } },
    { name: 'a body moved a little keeps its length', handle: 'body', delta: 333.4, range: { startMs: 2333, endMs: 4333 } },
  ] as const)('$name', ({ handle, delta, range }) => {
    expect(dragged_range(item, handle, delta, D)).toEqual(range);
  });
});

describe('dragging out a cut', () => {
  const trim = { startMs: 1000, endMs: 9000 };
  // 8 px on a 800 px lane of 10 s is 100 ms.
  it.each([
    { name: 'ends within 8 px of the playhead end at it', range: { startMs: 3000, endMs: 4960 }, points: [1000, 9000, 5000], range2: { startMs: 3000, endMs: 5000 } },
    { name: 'a point farther away is not taken', range: { startMs: 3000, endMs: 4880 }, points: [5000], range2: { startMs: 3000, endMs: 4880 } },
    { name: 'at equal distance the later point wins', range: { startMs: 3000, endMs: 5050 }, points: [5000, 5100], range2: { startMs: 3000, endMs: 5100 } },
    { name: 'an end outside the trim is kept to it', range: { startMs: 8000, endMs: 9600 }, points: [], range2: { startMs: 8000, endMs: 9000 } },
    { name: 'a cut entirely outside the trim is not made', range: { startMs: 9200, endMs: 9800 }, points: [], range2: null },
    { name: 'a cut snapped shorter than 100 ms is not made', range: { startMs: 4950, endMs: 5040 }, points: [5000], range2: null },
  ])('$name', ({ range, points, range2 }) => {
    expect(snapped_cut(range, points, 100, trim)).toEqual(range2);
  });
});

describe('creating from the keyboard', () => {
  it.each([
    { playhead: 2000.4, range: { startMs: 2000, endMs: 5000 } },
    { playhead: 9000, range: { startMs: 9000, endMs: 10_000 } },
    { playhead: 10_000, range: { startMs: 9900, endMs: 10_000 } },
    // Past the trim end the item starts on the last kept frame and runs on past the trim.
    { playhead: 9000, trim: { startMs: 1000, endMs: 6000 }, range: { startMs: 5966, endMs: 8966 } },
    { playhead: 200, trim: { startMs: 1000, endMs: 6000 }, range: { startMs: 1000, endMs: 4000 } },
  ])('from $playhead ms makes $range.startMs–$range.endMs', ({ playhead, trim, range }) => {
    expect(keyboard_range(playhead, { trim: trim ?? { startMs: 0, endMs: D }, durationMs: D })).toEqual(range);
  });
});
