import { describe, expect, it } from 'vitest';
import { export_base_name } from './export_base_name';
import { frame_schedule } from './frame_schedule';

describe('frame schedule', () => {
  it('makes 60 frames of two one-second ranges with a key frame where the second begins', () => {
    const frames = frame_schedule(
      [
        { startMs: 0, endMs: 1000 },
        { startMs: 5000, endMs: 6000 },
      ],
      30,
    );
    expect(frames).toHaveLength(60);
    expect(frames.filter((frame) => frame.isKeyFrame).map((frame) => frame.index)).toEqual([0, 30]);
    expect(frames[29]).toMatchObject({ rangeIndex: 0, sourceTimeMs: 966.667 });
    expect(frames[30]).toMatchObject({ rangeIndex: 1, sourceTimeMs: 5000, timestampUs: 1_000_000 });
  });

  it('spaces key frames two seconds apart and sums durations to the timestamps', () => {
    const frames = frame_schedule([{ startMs: 200, endMs: 5200 }], 30);
    expect(frames.filter((frame) => frame.isKeyFrame).map((frame) => frame.index)).toEqual([0, 60, 120]);
    expect(frames.map((frame) => frame.durationUs).slice(0, 3)).toEqual([33_333, 33_334, 33_333]);
    const last = frames[frames.length - 1]!;
    expect(last.timestampUs + last.durationUs).toBe(5_000_000);
  });

  it('keeps the source time half a millisecond inside the range end', () => {
    const frames = frame_schedule(
      [
        { startMs: 100, endMs: 101 },
        { startMs: 300, endMs: 400 },
      ],
      60,
    );
    expect(frames[0]).toMatchObject({ rangeIndex: 0, sourceTimeMs: 100 });
    expect(frames[1]).toMatchObject({ rangeIndex: 1, sourceTimeMs: 300 + 16.667 - 1 });
    expect(frame_schedule([{ startMs: 0, endMs: 10 }], 30)).toHaveLength(1);
  });
});

describe('export base name', () => {
  it.each([
    ['Demo: Q3 / Final', 'Demo-Q3-Final'],
    ['Q3 report.mp4', 'Q3-report'],
    ['con', 'vantorix-recording'],
    ['COM1', 'vantorix-recording'],
    ['★★★ ///', 'vantorix-recording'],
    ['Café déjà vu', 'Cafe-deja-vu'],
    ['...hidden..name.  ', 'hidden.name'],
    ['a\u0000b\tc', 'abc'],
    ['x'.repeat(90), 'x'.repeat(80)],
  ])('%j gives %j', (title, base) => {
    expect(export_base_name(title)).toBe(base);
  });
});
