import { describe, expect, it } from 'vitest';
import type { MixClip } from '../export/mix/mix_plan';
import type { Peaks } from '../export/mix/peaks';
import { edit_timeline_map } from '../../edit_model/tracks/edit_timeline';
import { bar_height, waveform_peaks } from './clip_waveform';

// Peaks of 100 ms whose value is their index: a height read back names the media moment it came from.
const peaks: Peaks = { values: Uint8Array.from({ length: 50 }, (_, index) => index), msPerPeak: 100, durationMs: 5000 };
const media = (columns: Float32Array) => Array.from(columns, (peak) => Math.round(peak * 255) * 100);

function clip(changes: Partial<MixClip>): MixClip {
  return {
    id: 't:c', kind: 'clip', trackId: 't', itemId: 'c', mediaId: 'sfx:x', role: 'music',
    startMs: 1000, endMs: 3000, mediaOffsetMs: 0, mediaEndMs: null, mediaDurationMs: 5000, loop: false,
    volume: 1, muted: false, fade: { inMs: 0, outMs: 0 }, ducked: false, triggersDucking: false,
    ...changes,
  };
}

describe('clip waveform', () => {
  it.each([
    {
      name: 'follows the media from the clip start',
      map: edit_timeline_map(10_000, [], null), clip: clip({}), box: { startMs: 1000, endMs: 3000 },
      expected: [200, 700, 1200, 1700],
    },
    {
      name: 'starts at the trimmed media position',
      map: edit_timeline_map(10_000, [], null), clip: clip({ mediaOffsetMs: 2000 }), box: { startMs: 1000, endMs: 3000 },
      expected: [2200, 2700, 3200, 3700],
    },
    {
      name: 'repeats a looping clip within its media range',
      map: edit_timeline_map(10_000, [], null), clip: clip({ mediaOffsetMs: 1000, mediaEndMs: 1800, loop: true }), box: { startMs: 1000, endMs: 3000 },
      expected: [1200, 1700, 1400, 1100],
    },
    {
      name: 'stays flat past the end of media that does not loop',
      map: edit_timeline_map(10_000, [], null), clip: clip({ mediaEndMs: 1000 }), box: { startMs: 1000, endMs: 3000 },
      expected: [200, 700, 0, 0],
    },
    {
      // The cut 1500–2500 is not heard: the media goes on after it where it stopped.
      name: 'is silent inside a cut and resumes after it',
      map: edit_timeline_map(10_000, [{ id: 'x', startMs: 1500, endMs: 2500 }], null), clip: clip({ endMs: 2000 }), box: { startMs: 1000, endMs: 3000 },
      expected: [200, 0, 0, 700],
    },
    {
      name: 'is silent before the trim start',
      map: edit_timeline_map(10_000, [], { startMs: 2000, endMs: 10_000 }), clip: clip({ startMs: 0, endMs: 1000 }), box: { startMs: 1000, endMs: 3000 },
      expected: [0, 0, 200, 700],
    },
  ])('$name', ({ map, clip: timed, box, expected }) => {
    expect(media(waveform_peaks(peaks, timed, map, box, 4))).toEqual(expected);
  });

  it('gives no columns to a box too narrow for one', () => {
    expect(waveform_peaks(peaks, clip({}), edit_timeline_map(10_000, [], null), { startMs: 1000, endMs: 3000 }, 0)).toHaveLength(0);
  });

  it.each([
    [1, 1],
    [10 ** (-24 / 20), 0.5],
    [10 ** (-48 / 20), 0],
    [0.0001, 0],
    [0, 0],
  ])('draws a peak of %f at %f of the height', (peak, height) => {
    expect(bar_height(peak)).toBeCloseTo(height, 6);
  });
});
