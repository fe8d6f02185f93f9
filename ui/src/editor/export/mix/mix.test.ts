import { describe, expect, it } from 'vitest';
import { add_audio_clip, add_audio_track, set_ducking, update_audio_track } from '../../../edit_model/audio/audio_tracks';
import { normalize_edit_state } from '../../../edit_model/state/edit_state_normalize';
import { clip_gain, ducking_ranges } from './mix_gain';
import { mix_plan } from './mix_plan';
import { render_offline_mix } from './offline_mix';
import { recording_chunks } from './recording_samples';

const D = 20_000;
const empty = normalize_edit_state(null, D, false);

function with_clips() {
  let state = add_audio_track(empty, { id: 'music', name: 'Music' });
  state = add_audio_track(state, { id: 'voice', name: 'Voice' });
  state = add_audio_clip(state, 'music', { id: 'm', mediaId: 'media-music', startMs: 0, endMs: 10_000, role: 'music' }, D);
  state = add_audio_clip(state, 'voice', { id: 'v', mediaId: 'media-voice', startMs: 2000, endMs: 4000, role: 'voiceover' }, D);
  return set_ducking(state, { enabled: true, strength: 0.7, attackMs: 200, releaseMs: 400 }, D);
}

function constant(length: number, value: number, channels = 1, rate = 1000) {
  return { planes: Array.from({ length: channels }, () => new Float32Array(length).fill(value)), sampleRate: rate };
}

describe('mix plan', () => {
  it('ducks music under a voiceover, ramping down over the attack and up over the release', () => {
    const plan = mix_plan(with_clips(), D);
    const music = plan.clips.find((clip) => clip.role === 'music')!;
    const ranges = ducking_ranges(plan);
    expect(ranges).toEqual([{ startMs: 2000, endMs: 4000 }]);
    expect(plan.ducking.level).toBeCloseTo(0.3);
    const gain = (t: number) => clip_gain(plan, music, t, ranges);
    expect(gain(1999)).toBe(1);
    expect(gain(2100)).toBeCloseTo(1 - 0.5 * 0.7);
    expect(gain(3000)).toBeCloseTo(0.3);
    expect(gain(4200)).toBeCloseTo(1 - 0.5 * 0.7);
    expect(gain(4400)).toBe(1);
    const voice = plan.clips.find((clip) => clip.role === 'voiceover')!;
    expect(clip_gain(plan, voice, 3000, ranges)).toBe(1);
  });

  it('silences the tracks that are not solo', () => {
    const plan = mix_plan(update_audio_track(with_clips(), 'voice', { solo: true }), D);
    expect(plan.clips.map((clip) => [clip.trackId, clip.muted])).toEqual([
      ['music', true],
      ['voice', false],
    ]);
  });

  it('maps clips into edited time, caps fades at half the clip and normalises only with audible clips', () => {
    let state = add_audio_track(empty, { id: 'music', name: 'Music' });
    state = add_audio_clip(state, 'music', { id: 'a', mediaId: 'x', startMs: 6000, endMs: 8000, fadeInMs: 1800 }, D);
    state = { ...state, cuts: [{ id: 'c', startMs: 1000, endMs: 3000 }] } as typeof state;
    const plan = mix_plan(state, D);
    expect(plan.durationMs).toBe(18_000);
    expect(plan.clips[0]).toMatchObject({ startMs: 4000, endMs: 6000, fade: { inMs: 1000, outMs: 0 } });
    expect(plan.normalize).toBe(true);
    expect(mix_plan(empty, D).normalize).toBe(false);
    expect(mix_plan({ ...state, audioMix: { normalize: false } }, D).normalize).toBe(false);
  });
});

describe('recording chunks', () => {
  it('lays the kept ranges end to end, with gain per block and extra channels repeating the last', () => {
    const source = { planes: [Float32Array.from({ length: 10_000 }, (_, i) => i)], sampleRate: 1000 };
    const ranges = [
      { startMs: 100, endMs: 200 },
      { startMs: 5000, endMs: 9900 },
    ];
    const chunks = [...recording_chunks(source, ranges, 2, (t) => (t < 128 ? 1 : 0.5))];
    expect(chunks.map((chunk) => chunk.planes[0]!.length)).toEqual([4800, 200]);
    const left = chunks[0]!.planes[0]!;
    expect([left[0], left[99], left[100], left[127], left[128]]).toEqual([100, 199, 5000, 5027, 5028 * 0.5]);
    expect(chunks[0]!.planes[1]).toEqual(left);
  });
});

describe('offline mix', () => {
  it('adds clips over the recording and lists clips without sound once', () => {
    let state = add_audio_track(empty, { id: 'a', name: 'A' });
    state = add_audio_clip(state, 'a', { id: 'one', mediaId: 'tone', startMs: 1000, endMs: 2000, volume: 0.5 }, D);
    state = add_audio_clip(state, 'a', { id: 'two', mediaId: 'gone', startMs: 3000, endMs: 4000 }, D);
    state = add_audio_clip(state, 'a', { id: 'three', mediaId: 'gone', startMs: 5000, endMs: 6000 }, D);
    const plan = { ...mix_plan(state, D), normalize: false };
    const mix = render_offline_mix({
      plan,
      sampleRate: 1000,
      channels: 2,
      recording: constant(D, 0.1),
      clips: new Map([['tone', constant(5000, 0.4, 2)]]),
    });
    expect(mix.length).toBe(D);
    expect(mix.missing).toEqual(['gone']);
    expect(mix.planes[1]![500]).toBeCloseTo(0.1);
    expect(mix.planes[0]![1500]).toBeCloseTo(0.1 + 0.2);
    expect(mix.loudness).toBeNull();
  });

  it('reports −∞ and 0 dB for silence', () => {
    let state = add_audio_track(empty, { id: 'a', name: 'A' });
    state = add_audio_clip(state, 'a', { id: 'one', mediaId: 'quiet', startMs: 0, endMs: 1000 }, D);
    const mix = render_offline_mix({ plan: mix_plan(state, D), sampleRate: 48_000, channels: 2, recording: null, clips: new Map([['quiet', constant(48_000, 0, 2, 48_000)]]) });
    expect(mix.loudness).toEqual({ inputLufs: -Infinity, gainDb: 0, outputLufs: -Infinity, outputPeakDbfs: -Infinity });
  });
});
