import type { SamplePlanes } from './recording_samples';

export const CLIP_NOT_READ = 'An audio clip could not be read. Check the storage CORS configuration for this application domain.';
export const clip_read_status = (status: number) => `An audio clip could not be read (${status}).`;
export const NO_AUDIO_DECODER = 'This browser cannot decode audio.';
export const CLIP_NOT_DECODED = "An audio clip's file could not be decoded in this browser.";

export const MIX_RATE = 48_000;
export const MIX_CHANNELS = 2;

/** What decoding needs of the web view; tests hand in their own. */
export interface AudioDecodePlatform {
  readonly fetch: (address: string, init: RequestInit) => Promise<Response>;
  readonly OfflineAudioContext?: new (channels: number, length: number, rate: number) => {
    decodeAudioData(data: ArrayBuffer): Promise<AudioBuffer>;
  };
}

function is_abort(error: unknown): boolean {
  return error instanceof DOMException && error.name === 'AbortError';
}

/** A clip's media decoded at 48 kHz in two channels. */
export async function decode_clip(address: string, signal: AbortSignal | undefined, platform: AudioDecodePlatform): Promise<SamplePlanes> {
  let response: Response;
  try {
    response = await platform.fetch(address, { cache: 'no-store', ...(signal !== undefined ? { signal } : {}) });
  } catch (error) {
    if (is_abort(error) || signal?.aborted === true) throw error;
    throw new Error(CLIP_NOT_READ);
  }
  if (!response.ok) throw new Error(clip_read_status(response.status));
  const data = await response.arrayBuffer();
  const Context = platform.OfflineAudioContext;
  if (Context === undefined) throw new Error(NO_AUDIO_DECODER);
  let buffer: AudioBuffer;
  try {
    buffer = await new Context(MIX_CHANNELS, 1, MIX_RATE).decodeAudioData(data);
  } catch {
    throw new Error(CLIP_NOT_DECODED);
  }
  return { planes: Array.from({ length: buffer.numberOfChannels }, (_, channel) => buffer.getChannelData(channel)), sampleRate: buffer.sampleRate };
}

export const DECODED_AUDIO_BUDGET = 86_400_000;

function samples_of(planes: SamplePlanes): number {
  return (planes.planes[0]?.length ?? 0) * planes.planes.length;
}

/**
 * Decoded clips by media key, least recently used first, within a budget of samples (length ×
 * channels over all entries). A load in flight is shared; a failed one is forgotten.
 */
export class DecodedAudioCache {
  private readonly entries = new Map<string, { promise: Promise<SamplePlanes>; samples: number }>();

  constructor(private readonly budget = DECODED_AUDIO_BUDGET) {}

  load(key: string, decode: () => Promise<SamplePlanes>): Promise<SamplePlanes> {
    const hit = this.entries.get(key);
    if (hit !== undefined) {
      this.entries.delete(key);
      this.entries.set(key, hit);
      return hit.promise;
    }
    const entry = { promise: decode(), samples: 0 };
    this.entries.set(key, entry);
    entry.promise.then(
      (planes) => {
        if (this.entries.get(key) !== entry) return;
        entry.samples = samples_of(planes);
        this.trim(key);
      },
      () => {
        if (this.entries.get(key) === entry) this.entries.delete(key);
      },
    );
    return entry.promise;
  }

  has(key: string): boolean {
    return this.entries.has(key);
  }

  private trim(keep: string): void {
    let total = 0;
    for (const entry of this.entries.values()) total += entry.samples;
    for (const [key, entry] of this.entries) {
      if (total <= this.budget) return;
      if (key === keep) continue;
      this.entries.delete(key);
      total -= entry.samples;
    }
  }
}

/** Loads every clip's sound; a clip that fails is listed, a cancellation passes through. */
export async function load_clips(
  addresses: ReadonlyMap<string, string>,
  signal: AbortSignal | undefined,
  cache: DecodedAudioCache,
  platform: AudioDecodePlatform,
): Promise<{ sources: Map<string, SamplePlanes>; failed: string[] }> {
  const sources = new Map<string, SamplePlanes>();
  const failed: string[] = [];
  await Promise.all(
    [...addresses].map(async ([key, address]) => {
      try {
        sources.set(key, await cache.load(key, () => decode_clip(address, signal, platform)));
      } catch (error) {
        if (signal?.aborted === true || is_abort(error)) throw error;
        failed.push(key);
      }
    }),
  );
  return { sources, failed };
}
