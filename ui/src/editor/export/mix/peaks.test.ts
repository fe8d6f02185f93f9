import { describe, expect, it } from 'vitest';
import { DecodedAudioCache, decode_clip, CLIP_NOT_READ, NO_AUDIO_DECODER } from './clip_audio';
import { PeakCache } from './peak_cache';
import { compute_peaks, peak_at, read_stored_peaks, stored_peaks } from './peaks';

describe('peaks', () => {
  it('gives a 20-minute clip 6000 peaks of 200 ms', () => {
    const rate = 8000;
    const plane = new Float32Array(20 * 60 * rate);
    plane[rate * 0.25] = -0.5;
    plane[plane.length - 1] = 3;
    const peaks = compute_peaks([plane], rate);
    expect(peaks.values.length).toBe(6000);
    expect(peaks.msPerPeak).toBe(200);
    expect([peak_at(peaks, 250), peak_at(peaks, 0), peak_at(peaks, 1_199_999), peak_at(peaks, 1_200_000)]).toEqual([128 / 255, 0, 1, 0]);
  });

  it('round-trips the stored form and refuses other versions', () => {
    const peaks = compute_peaks([Float32Array.from([0, 0.5, 1, 0.25])], 40);
    const back = read_stored_peaks(stored_peaks(peaks))!;
    expect(Array.from(back.values)).toEqual(Array.from(peaks.values));
    expect(back.msPerPeak).toBe(peaks.msPerPeak);
    expect(read_stored_peaks('{"v":2,"m":1,"p":""}')).toBeNull();
    expect(read_stored_peaks('{"v":1,"m":0,"p":""}')).toBeNull();
    expect(read_stored_peaks('not json')).toBeNull();
    expect(read_stored_peaks('{"v":1,"m":5,"p":""}')).toEqual({ values: new Uint8Array(), msPerPeak: 5, durationMs: 0 });
  });
});

function planes(samples: number) {
  return { planes: [new Float32Array(samples)], sampleRate: 48_000 };
}

describe('decoded audio cache', () => {
  it('drops the least recently used entries past the budget, keeping the new one', async () => {
    const cache = new DecodedAudioCache(100);
    await cache.load('a', async () => planes(40));
    await cache.load('b', async () => planes(40));
    await cache.load('a', async () => planes(999));
    await cache.load('c', async () => planes(40));
    expect([cache.has('a'), cache.has('b'), cache.has('c')]).toEqual([true, false, true]);
    await cache.load('huge', async () => planes(500));
    expect([cache.has('a'), cache.has('c'), cache.has('huge')]).toEqual([false, false, true]);
  });

  it('forgets a failed load so the next one tries again', async () => {
    const cache = new DecodedAudioCache();
    await expect(cache.load('a', async () => Promise.reject(new Error('no')))).rejects.toThrow('no');
    await Promise.resolve();
    expect(cache.has('a')).toBe(false);
  });
});

describe('clip decoding', () => {
  it('names a network failure, a status and a missing decoder', async () => {
    const failing = { fetch: () => Promise.reject(new TypeError('Failed to fetch')) };
    await expect(decode_clip('x', undefined, failing)).rejects.toThrow(CLIP_NOT_READ);
    const missing = { fetch: async () => new Response('', { status: 404 }) };
    await expect(decode_clip('x', undefined, missing)).rejects.toThrow('An audio clip could not be read (404).');
    const noContext = { fetch: async () => new Response('abc') };
    await expect(decode_clip('x', undefined, noContext)).rejects.toThrow(NO_AUDIO_DECODER);
  });

  it('takes peaks from storage before decoding, and stores what it computed', async () => {
    const store = new Map<string, string>();
    const storage = { getItem: (k: string) => store.get(k) ?? null, setItem: (k: string, v: string) => void store.set(k, v) };
    let decodes = 0;
    const platform = {
      fetch: async () => new Response(new Uint8Array(8)),
      OfflineAudioContext: class {
        async decodeAudioData() {
          decodes += 1;
          const data = new Float32Array(4800).fill(0.5);
          return { numberOfChannels: 1, sampleRate: 48_000, length: 4800, getChannelData: () => data } as unknown as AudioBuffer;
        }
      },
    };
    const first = await new PeakCache(storage, new DecodedAudioCache(), platform).peaks('k', 'addr');
    expect(first.values[0]).toBe(128);
    expect(store.has('vantorix:audio-peaks:k')).toBe(true);
    const again = await new PeakCache(storage, new DecodedAudioCache(), platform).peaks('k', 'addr');
    expect(Array.from(again.values)).toEqual(Array.from(first.values));
    expect(decodes).toBe(1);
  });
});
