import { master_gain } from '../../../edit_model/audio/master_gain';
import { DecodedAudioCache, load_clips, MIX_CHANNELS, MIX_RATE } from '../mix/clip_audio';
import { has_audible_clips, recording_is_audible, type MixPlan } from '../mix/mix_plan';
import { render_offline_mix } from '../mix/offline_mix';
import { CHUNK_FRAMES, kept_segments, recording_chunks, type SamplePlanes } from '../mix/recording_samples';
import { check_canceled, ExportFallbackError, is_cancellation } from './cancellation';
import { AUDIO_NOT_DECODED, AUDIO_NOT_READ, NO_OFFLINE_AUDIO, TOO_LARGE_TO_DECODE, TOO_LONG_TO_DECODE } from './export_texts';
import { sniff_sound_track } from './sound_sniff';

const LONGEST_DECODED_MS = 2_400_000;
const LARGEST_DECODED_BYTES = 1_200_000_000;

/** The finished sound in chunks of 4,800 frames at 48 kHz in two channels. */
export interface ExportSound {
  readonly frames: number;
  chunks(): Iterator<{ readonly offset: number; readonly planes: Float32Array[] }>;
}

async function decode_recording(address: string, durationMs: number, signal: AbortSignal | undefined): Promise<SamplePlanes | null> {
  if (durationMs > LONGEST_DECODED_MS) throw new ExportFallbackError(TOO_LONG_TO_DECODE);
  let response: Response;
  try {
    response = await fetch(address, { cache: 'no-store', ...(signal !== undefined ? { signal } : {}) });
  } catch (error) {
    check_canceled(signal);
    if (is_cancellation(error)) throw error;
    throw new ExportFallbackError(AUDIO_NOT_READ);
  }
  if (!response.ok) throw new ExportFallbackError(AUDIO_NOT_READ);
  if (Number(response.headers.get('Content-Length') ?? 0) > LARGEST_DECODED_BYTES) throw new ExportFallbackError(TOO_LARGE_TO_DECODE);
  let data: ArrayBuffer;
  try {
    data = await response.arrayBuffer();
  } catch {
    check_canceled(signal);
    throw new ExportFallbackError(AUDIO_NOT_READ);
  }
  if (data.byteLength > LARGEST_DECODED_BYTES) throw new ExportFallbackError(TOO_LARGE_TO_DECODE);
  if (sniff_sound_track(new Uint8Array(data)) === 'silent') return null;
  if (typeof OfflineAudioContext !== 'function') throw new ExportFallbackError(NO_OFFLINE_AUDIO);
  try {
    const buffer = await new OfflineAudioContext(MIX_CHANNELS, 1, MIX_RATE).decodeAudioData(data);
    return { planes: Array.from({ length: buffer.numberOfChannels }, (_, channel) => buffer.getChannelData(channel)), sampleRate: buffer.sampleRate };
  } catch {
    check_canceled(signal);
    throw new Error(AUDIO_NOT_DECODED);
  }
}

function planes_in_chunks(planes: readonly Float32Array[], frames: number): ExportSound['chunks'] {
  return function* () {
    for (let offset = 0; offset < frames; offset += CHUNK_FRAMES) {
      const end = Math.min(frames, offset + CHUNK_FRAMES);
      yield { offset, planes: planes.map((plane) => plane.slice(offset, end)) };
    }
  };
}

/**
 * The sound of a direct encoding: none when nothing is audible; the offline mix when clips are
 * audible; else the recording's own sound cut to the kept ranges.
 */
export async function export_sound(options: {
  readonly plan: MixPlan;
  readonly recordingAddress: string;
  readonly recordingDurationMs: number;
  readonly audioUrls: ReadonlyMap<string, string>;
  readonly signal: AbortSignal | undefined;
}): Promise<ExportSound | null> {
  const { plan, signal } = options;
  const recording = recording_is_audible(plan) ? await decode_recording(options.recordingAddress, options.recordingDurationMs, signal) : null;
  check_canceled(signal);
  if (has_audible_clips(plan)) {
    const wanted = new Map([...options.audioUrls].filter(([key]) => plan.clips.some((clip) => clip.mediaId === key)));
    const { sources } = await load_clips(wanted, signal, new DecodedAudioCache(), globalThis);
    const mix = render_offline_mix({ plan, sampleRate: MIX_RATE, channels: MIX_CHANNELS, recording, clips: sources });
    return { frames: mix.length, chunks: planes_in_chunks(mix.planes, mix.length) };
  }
  if (recording === null) return null;
  const audio = { muted: false, gain: plan.recording.volume, fadeInMs: plan.recording.fade.inMs, fadeOutMs: plan.recording.fade.outMs };
  return {
    frames: kept_segments(plan.recording.keptRanges, recording.sampleRate).frames,
    chunks: () => recording_chunks(recording, plan.recording.keptRanges, MIX_CHANNELS, (t) => master_gain(audio, t, plan.durationMs)),
  };
}
