// The loudness of a recording over time, for placing cut boundaries in its quiet moments.

export const ENVELOPE_RATE = 16000;
export const ENVELOPE_FRAME_MS = 10;

/** RMS level per 10 ms frame of the recording's audio at 16 kHz, all channels together. */
export interface AudioEnvelope {
  readonly frameMs: number;
  readonly values: ArrayLike<number>;
  readonly durationMs: number;
}

export const ANALYSIS_UNAVAILABLE = 'Audio analysis is unavailable in this browser';
export const ANALYSIS_LOAD_FAILED = 'The recording audio could not be loaded for analysis';

/** The envelope of decoded channels (one pass over the samples). */
export function envelope_from_channels(channels: readonly ArrayLike<number>[], sample_rate: number): AudioEnvelope {
  const length = channels.reduce((most, channel) => Math.max(most, channel.length), 0);
  const frame = Math.max(1, Math.round((sample_rate * ENVELOPE_FRAME_MS) / 1000));
  const values = new Float32Array(Math.ceil(length / frame));
  for (let index = 0; index < values.length; index += 1) {
    const from = index * frame;
    const to = Math.min(length, from + frame);
    let sum = 0;
    let count = 0;
    for (const channel of channels) {
      for (let i = from; i < Math.min(to, channel.length); i += 1) {
        const sample = channel[i] as number;
        sum += sample * sample;
        count += 1;
      }
    }
    values[index] = count > 0 ? Math.sqrt(sum / count) : 0;
  }
  return { frameMs: ENVELOPE_FRAME_MS, values, durationMs: (length / sample_rate) * 1000 };
}

/** The energy at t: the mean of its frame and the two next to it. */
export function energy_at(envelope: AudioEnvelope, t: number): number {
  const index = Math.floor(t / envelope.frameMs);
  let sum = 0;
  let count = 0;
  for (let i = index - 1; i <= index + 1; i += 1) {
    if (i < 0 || i >= envelope.values.length) continue;
    sum += envelope.values[i] as number;
    count += 1;
  }
  return count > 0 ? sum / count : 0;
}

export interface AudioAnalysisPlatform {
  readonly fetch: (address: string) => Promise<Response>;
  readonly OfflineAudioContext?: typeof OfflineAudioContext;
}

/** Decodes a recording's audio at `rate` (all channels), or fails with the sentences above. */
export async function decode_audio(address: string, rate: number, platform: AudioAnalysisPlatform): Promise<AudioBuffer> {
  const Context = platform.OfflineAudioContext;
  if (Context === undefined) throw new Error(ANALYSIS_UNAVAILABLE);
  let bytes: ArrayBuffer;
  try {
    const response = await platform.fetch(address);
    if (!response.ok) throw new Error(String(response.status));
    bytes = await response.arrayBuffer();
  } catch {
    throw new Error(ANALYSIS_LOAD_FAILED);
  }
  try {
    return await new Context(1, 1, rate).decodeAudioData(bytes);
  } catch {
    throw new Error(ANALYSIS_LOAD_FAILED);
  }
}

export function channels_of(buffer: AudioBuffer): Float32Array[] {
  return Array.from({ length: buffer.numberOfChannels }, (_, index) => buffer.getChannelData(index));
}

/** The envelope of a recording, decoded at 16 kHz. */
export async function load_audio_envelope(address: string, platform: AudioAnalysisPlatform = globalThis): Promise<AudioEnvelope> {
  const buffer = await decode_audio(address, ENVELOPE_RATE, platform);
  return envelope_from_channels(channels_of(buffer), buffer.sampleRate);
}

/**
 * A cut boundary moved from `target` to the quietest moment within `window` ms of it, inside
 * [min, max]; without an envelope the target itself, rounded.
 */
export function snap_to_quiet(envelope: AudioEnvelope | null | undefined, target: number, min: number, max: number, window: number): number {
  const t = Math.min(max, Math.max(min, target));
  if (envelope === null || envelope === undefined || envelope.values.length === 0) return Math.round(t);
  const from = Math.max(min, t - window);
  const to = Math.min(max, t + window, envelope.durationMs);
  if (from > to) return Math.round(t);
  const candidates = [t, from];
  const frame = envelope.frameMs;
  for (let centre = Math.floor(from / frame) * frame + frame / 2; centre <= to; centre += frame) if (centre >= from) candidates.push(centre);
  candidates.push(to);
  const energies = candidates.map((candidate) => energy_at(envelope, candidate));
  const quiet = 1.5 * Math.min(...energies) + 0.0001;
  let best = t;
  let distance = Infinity;
  candidates.forEach((candidate, index) => {
    if ((energies[index] as number) <= quiet && Math.abs(candidate - t) < distance) {
      best = candidate;
      distance = Math.abs(candidate - t);
    }
  });
  return Math.round(Math.min(max, Math.max(min, best)));
}
