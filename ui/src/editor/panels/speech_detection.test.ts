import { describe, expect, it } from 'vitest';
import { AUDIO_BLOCKED, CANNOT_ANALYZE, speech_from_audio, speech_from_words } from './speech_detection';

// A stand-in for the browser's decoder: one second of tone between two of faint room noise, at 16 kHz.
class ToneContext {
  constructor(
    readonly channels: number,
    readonly length: number,
    readonly sampleRate: number,
  ) {}
  async decodeAudioData(bytes: ArrayBuffer) {
    if (bytes.byteLength === 0) throw new Error('no audio');
    const samples = new Float32Array(3 * 16_000).map((_, i) => (i >= 16_000 && i < 32_000 ? 0.4 : 0.002) * Math.sin(i / 4));
    return { numberOfChannels: 1, sampleRate: 16_000, length: samples.length, getChannelData: () => samples } as unknown as AudioBuffer;
  }
}
const platform = (response: Response | Error) => ({
  fetch: async () => {
    if (response instanceof Error) throw response;
    return response;
  },
  OfflineAudioContext: ToneContext as unknown as typeof OfflineAudioContext,
});

describe('speech for ducking', () => {
  it('joins close words into stretches, widened a little', () => {
    expect(speech_from_words([{ start: 1000, end: 1400 }, { start: 1500, end: 2000 }, { start: 6000, end: 6500 }], 10_000)).toEqual([
      { startMs: 880, endMs: 2120 },
      { startMs: 5880, endMs: 6620 },
    ]);
  });

  it('finds the loud stretch of the recording audio', async () => {
    const [speech, ...rest] = await speech_from_audio('asset://screen.mp4', 3000, platform(new Response(new Uint8Array(8))));
    expect(rest).toEqual([]);
    expect(speech!.startMs).toBeGreaterThanOrEqual(800);
    expect(speech!.endMs).toBeLessThanOrEqual(2200);
  });

  it.each([
    ['a refused fetch', platform(new TypeError('Failed to fetch')), AUDIO_BLOCKED],
    ['a 404', platform(new Response('', { status: 404 })), "The recording's audio could not be read (404)."],
    ['no audio decoder', { fetch: async () => new Response('') }, CANNOT_ANALYZE],
  ])('says why the audio cannot be read after %s', async (_, failing, message) => {
    await expect(speech_from_audio('asset://screen.mp4', 3000, failing)).rejects.toThrow(message);
  });

  it('counts audio it cannot decode as no speech', async () => {
    await expect(speech_from_audio('asset://screen.mp4', 3000, platform(new Response(new Uint8Array(0))))).resolves.toEqual([]);
  });
});
