import { describe, expect, it } from 'vitest';
import type { AudioEnvelope } from '../../edit_model/audio/audio_envelope';
import { changed_silence, length_text, silence_status, type SilenceEvidence } from './camera_silence';

// 10 s at 10 ms frames: speech except for a pause from 3 s to 6 s.
const envelope: AudioEnvelope = { frameMs: 10, durationMs: 10_000, values: Float32Array.from({ length: 1000 }, (_, i) => (i >= 300 && i < 600 ? 0.0001 : 0.2)) };
const fromAudio = (): SilenceEvidence => ({ kind: 'envelope', envelope });

describe('camera silence settings', () => {
  it('finds the pause from the audio level, padded on both sides', () => {
    const on = changed_silence(undefined, { enabled: true }, 10_000, fromAudio);
    expect(on.ranges).toEqual([{ startMs: 3300, endMs: 5700 }]);
    expect(silence_status(on)).toBe('Hidden for 1 pause · 2.4s in total');
  });

  it('keeps the ranges until the envelope arrives, and none when switched off', () => {
    const on = changed_silence(undefined, { enabled: true }, 10_000, fromAudio);
    expect(changed_silence(on, { paddingMs: 500 }, 10_000, () => null).ranges).toEqual(on.ranges);
    expect(changed_silence(on, { enabled: false }, 10_000, fromAudio)).toEqual({ enabled: false, ranges: [] });
  });

  it('detects from the transcript only when chosen, from the gaps between cues', () => {
    const cues: SilenceEvidence = { kind: 'cues', cues: [{ startMs: 0, endMs: 2000 }, { startMs: 7000, endMs: 10_000 }] };
    const on = changed_silence(undefined, { enabled: true, source: 'transcript', minSilenceMs: 1000 }, 10_000, (source) => (source === 'transcript' ? cues : fromAudio()));
    expect([on.source, on.ranges]).toEqual(['transcript', [{ startMs: 2300, endMs: 6700 }]]);
    const back = changed_silence(on, { source: 'audio' }, 10_000, (source) => (source === 'transcript' ? cues : fromAudio()));
    expect([back.source, back.ranges]).toEqual([undefined, [{ startMs: 3300, endMs: 5700 }]]);
  });

  it('says when no pause is long enough', () => {
    const none = changed_silence(undefined, { enabled: true, minSilenceMs: 4000 }, 10_000, fromAudio);
    expect(silence_status(none)).toBe('No pauses longer than 4.0s found.');
  });

  it.each([
    [300, '0.3s'],
    [9950, '9.9s'],
    [10_000, '10s'],
    [12_600, '13s'],
  ])('shows %s ms as %s', (ms, text) => expect(length_text(ms)).toBe(text));
});
