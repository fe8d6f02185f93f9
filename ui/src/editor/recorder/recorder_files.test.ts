import { describe, expect, it } from 'vitest';
import { MAX_TAKE_MS, microphone_constraints, take_file_name, take_problem, TAKE_TOO_SHORT } from './take_rules';
import { joined_samples, wav_file } from './wav_file';

describe('a take as a WAV file', () => {
  const bytes = wav_file(new Float32Array([0, 1, -1, 0.5, 2, Number.NaN]), 48_000);
  const view = new DataView(bytes.buffer);
  const text = (at: number) => String.fromCharCode(...bytes.slice(at, at + 4));

  it('writes a mono 16-bit PCM header at 48 kHz', () => {
    expect([text(0), text(8), text(12), text(36)]).toEqual(['RIFF', 'WAVE', 'fmt ', 'data']);
    expect(view.getUint32(4, true)).toBe(bytes.length - 8);
    expect([view.getUint16(20, true), view.getUint16(22, true), view.getUint32(24, true), view.getUint32(28, true), view.getUint16(32, true), view.getUint16(34, true)]).toEqual([
      1, 1, 48_000, 96_000, 2, 16,
    ]);
    expect(view.getUint32(40, true)).toBe(12);
  });

  it('stores full scale both ways, clips beyond it and silences what is not a number', () => {
    const samples = Array.from({ length: 6 }, (_, i) => view.getInt16(44 + i * 2, true));
    expect(samples).toEqual([0, 32767, -32768, 16384, 32767, 0]);
  });

  it('joins captured blocks in order', () => {
    expect([...joined_samples([new Float32Array([1, 2]), new Float32Array([]), new Float32Array([3])])]).toEqual([1, 2, 3]);
  });
});

describe('the recorder limits', () => {
  it.each([
    [200, TAKE_TOO_SHORT],
    [299, TAKE_TOO_SHORT],
    [300, null],
    [MAX_TAKE_MS, null],
  ])('a take of %i ms: %s', (ms, problem) => {
    expect(take_problem(ms)).toBe(problem);
  });

  it('names the take after the local time it was made', () => {
    expect(take_file_name(new Date(2026, 0, 5, 9, 7, 3))).toBe('Voiceover 2026-01-05 09.07.03.wav');
  });

  it('asks for one channel with the voice processing on, and the chosen input when there is one', () => {
    expect(microphone_constraints(null)).toEqual({ audio: { channelCount: 1, echoCancellation: true, noiseSuppression: true, autoGainControl: true } });
    expect(microphone_constraints('usb-1')).toMatchObject({ audio: { deviceId: { exact: 'usb-1' } } });
  });
});
