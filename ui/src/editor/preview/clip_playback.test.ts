import { describe, expect, it } from 'vitest';
import type { MixClip, MixPlan } from '../export/mix/mix_plan';
import { clip_cues, source_keeps, source_position } from './clip_playback';

const clip = (patch: Partial<MixClip>): MixClip => ({
  id: 'c',
  kind: 'clip',
  trackId: 't',
  itemId: 'i',
  mediaId: 'sfx:boing',
  role: 'sound_effect',
  startMs: 1000,
  endMs: 3000,
  mediaOffsetMs: 500,
  mediaEndMs: 1500,
  loop: false,
  volume: 1,
  muted: false,
  fade: { inMs: 0, outMs: 0 },
  ducked: false,
  triggersDucking: false,
  ...patch,
});
const plan = (clips: MixClip[]): MixPlan => ({
  version: 1,
  durationMs: 6000,
  range: { startMs: 0, endMs: 6000 },
  recording: { id: 'recording', kind: 'recording', stem: 'mixed', keptRanges: [], volume: 1, muted: false, fade: { inMs: 0, outMs: 0 }, triggersDucking: true },
  clips,
  ducking: { enabled: false, level: 0.3, attackMs: 0, releaseMs: 0 },
  speech: [],
  normalize: false,
});

describe('clips in the preview', () => {
  it.each([
    ['before the clip', clip({}), 900, []],
    ['inside it, from its media offset', clip({}), 1200, [0.7]],
    ['past the end of its media', clip({}), 2600, []],
    ['looping within its media', clip({ loop: true }), 2600, [1.1]],
    ['muted', clip({ muted: true }), 1200, []],
    ['a video overlay, which sounds itself', clip({ overlay: true }), 1200, []],
  ])('cues a clip %s', (_name, entry, t, positions) => {
    expect(clip_cues(plan([entry]), t, 1).map((cue) => cue.mediaS)).toEqual(positions.map((p) => expect.closeTo(p, 9)));
  });

  it('scales the gain by the fade and the monitor', () => {
    const [cue] = clip_cues(plan([clip({ volume: 1.5, fade: { inMs: 1000, outMs: 0 } })]), 1500, 0.5);
    expect(cue!.gain).toBeCloseTo(1.5 * 0.5 * 0.5, 9);
  });

  it.each([
    ['on time', 0, 1.0, 1, true],
    ['50 ms behind', 0, 1.05, 1, true],
    ['100 ms behind', 0, 1.1, 1, false],
    ['at another speed', 0, 1.0, 1.25, false],
  ])('keeps a playing source %s', (_name, extraS, expectedS, rate, keeps) => {
    const source = { fromS: 0.5, startedAtS: 10, rate: 1, loop: null };
    expect(source_keeps(source, 10.5 + extraS, expectedS, rate)).toBe(keeps);
  });

  it('follows a looping source round its range', () => {
    const source = { fromS: 1.2, startedAtS: 0, rate: 1, loop: { startS: 0.5, endS: 1.5 } };
    expect(source_position(source, 0.5)).toBeCloseTo(0.7, 9);
    expect(source_keeps(source, 0.5, 0.7, 1)).toBe(true);
  });
});
