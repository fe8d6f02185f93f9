import { describe, expect, it } from 'vitest';
import { range_at_playhead, RECORDING_FRAME_MS } from './playhead_range';

const D = 30_000;
const TRIMMED = { trim: { startMs: 5000, endMs: 20_000 }, durationMs: D };
const WHOLE = { trim: { startMs: 0, endMs: D }, durationMs: D };
const LAST_KEPT_START = 20_000 - RECORDING_FRAME_MS;

describe('an item made at the playhead', () => {
  it.each([
    { name: 'before the trim starts at the trim start', playhead: 1200, bounds: TRIMMED, range: { startMs: 5000, endMs: 8000 } },
    { name: 'inside the trim starts at the playhead, rounded', playhead: 9876.4, bounds: TRIMMED, range: { startMs: 9876, endMs: 12_876 } },
    { name: 'near the trim end runs on past it', playhead: 18_500, bounds: TRIMMED, range: { startMs: 18_500, endMs: 21_500 } },
    { name: 'on the trim end frame starts one frame before it', playhead: 19_990, bounds: TRIMMED, range: { startMs: LAST_KEPT_START, endMs: LAST_KEPT_START + 3000 } },
    { name: 'at the trim end starts one frame before it', playhead: 20_000, bounds: TRIMMED, range: { startMs: LAST_KEPT_START, endMs: LAST_KEPT_START + 3000 } },
    { name: 'after the trim end starts one frame before it', playhead: 27_000, bounds: TRIMMED, range: { startMs: LAST_KEPT_START, endMs: LAST_KEPT_START + 3000 } },
    { name: 'at the end of an untrimmed recording keeps its end room', playhead: D, bounds: WHOLE, range: { startMs: D - 200, endMs: D } },
    { name: 'in a recording shorter than its length lasts to the end', playhead: 400, bounds: { trim: { startMs: 0, endMs: 1500 }, durationMs: 1500 }, range: { startMs: 400, endMs: 1500 } },
    { name: 'at the end of a short recording keeps its end room', playhead: 1500, bounds: { trim: { startMs: 0, endMs: 1500 }, durationMs: 1500 }, range: { startMs: 1300, endMs: 1500 } },
    { name: 'in a trim at the very end starts at the trim start', playhead: D, bounds: { trim: { startMs: D - 150, endMs: D }, durationMs: D }, range: { startMs: D - 150, endMs: D } },
    { name: 'with no playhead starts at the trim start', playhead: Number.NaN, bounds: TRIMMED, range: { startMs: 5000, endMs: 8000 } },
  ])('$name', ({ playhead, bounds, range }) => {
    expect(range_at_playhead(playhead, 3000, 200, bounds)).toEqual(range);
  });

  it('shows on the last kept frame and where the playhead rests at the trim end, however short it is', () => {
    const lastFrame = 20_000 - 1000 / 30;
    for (const playhead of [19_980, 20_000, 25_000, D]) {
      for (const [length, room] of [[3000, 200], [800, 100]] as const) {
        const { startMs, endMs } = range_at_playhead(playhead, length, room, TRIMMED);
        const shows = (t: number) => startMs <= t && t < endMs;
        expect([shows(lastFrame), shows(20_000)], `playhead ${playhead}, length ${length}`).toEqual([true, true]);
      }
    }
  });
});
