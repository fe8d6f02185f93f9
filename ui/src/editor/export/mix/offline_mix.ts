import { master_gain } from '../../../edit_model/audio/master_gain';
import { normalize_loudness, type LoudnessReport } from './loudness';
import { clip_media_time, DuckingFollower, clip_fade, ducking_ranges } from './mix_gain';
import type { MixPlan } from './mix_plan';
import { GAIN_BLOCK_FRAMES, recording_chunks, type SamplePlanes } from './recording_samples';

export interface RenderedMix {
  readonly planes: Float32Array[];
  readonly loudness: LoudnessReport | null;
  /** Media ids of audible clips without decoded sound, each once. */
  readonly missing: string[];
  readonly sampleRate: number;
  readonly numberOfChannels: number;
  readonly length: number;
}

export interface OfflineMixInput {
  readonly plan: MixPlan;
  readonly sampleRate: number;
  readonly channels: number;
  readonly recording: SamplePlanes | null;
  readonly clips: ReadonlyMap<string, SamplePlanes>;
  /** Leave out loudness normalisation even when the plan asks for it (the real-time recording's clip mix). */
  readonly skipNormalize?: boolean;
}

/** The whole mix rendered into sample planes, time 0 being the start of the plan's range. */
export function render_offline_mix(input: OfflineMixInput): RenderedMix {
  const { plan, sampleRate: rate, channels } = input;
  const kept = plan.recording.keptRanges.reduce((sum, range) => sum + range.endMs - range.startMs, 0);
  const length = Math.round((kept * rate) / 1000) || Math.round((plan.durationMs * rate) / 1000);
  const planes = Array.from({ length: channels }, () => new Float32Array(length));
  const offsetMs = plan.range.startMs;

  const recording = input.recording;
  if (recording !== null && !plan.recording.muted && plan.recording.volume > 0) {
    const audio = { muted: false, gain: plan.recording.volume, fadeInMs: plan.recording.fade.inMs, fadeOutMs: plan.recording.fade.outMs };
    // The recording is decoded at the mix's rate, so its frames line up with the output's.
    if (recording.sampleRate !== rate) throw new Error(`The recording was decoded at ${recording.sampleRate} Hz, not ${rate} Hz`);
    {
      for (const chunk of recording_chunks(recording, plan.recording.keptRanges, channels, (t) => master_gain(audio, t, plan.durationMs))) {
        const from = chunk.offset - Math.round((offsetMs * rate) / 1000);
        chunk.planes.forEach((plane, channel) => {
          const target = planes[channel]!;
          for (let index = 0; index < plane.length; index += 1) {
            const at = from + index;
            if (at >= 0 && at < length) target[at] = plane[index]!;
          }
        });
      }
    }
  }

  const missing = new Set<string>();
  const ranges = ducking_ranges(plan);
  for (const clip of plan.clips) {
    if (clip.muted || clip.volume <= 0) continue;
    const source = input.clips.get(clip.mediaId);
    if (source === undefined) {
      missing.add(clip.mediaId);
      continue;
    }
    const ducking = new DuckingFollower(plan.ducking, ranges);
    const first = Math.max(0, Math.round(((clip.startMs - offsetMs) * rate) / 1000));
    const last = Math.min(length, Math.round(((clip.endMs - offsetMs) * rate) / 1000));
    for (let block = first; block < last; block += GAIN_BLOCK_FRAMES) {
      const blockTime = offsetMs + (block * 1000) / rate;
      const gain = Math.min(2, clip.volume) * clip_fade(clip, blockTime) * (clip.ducked ? ducking.at(blockTime) : 1);
      if (gain === 0) continue;
      const blockEnd = Math.min(last, block + GAIN_BLOCK_FRAMES);
      for (let index = block; index < blockEnd; index += 1) {
        const media = clip_media_time(clip, offsetMs + (index * 1000) / rate);
        if (media === null) continue;
        const sourceIndex = Math.floor((media * source.sampleRate) / 1000);
        for (let channel = 0; channel < channels; channel += 1) {
          const plane = source.planes[Math.min(channel, source.planes.length - 1)];
          if (plane === undefined || sourceIndex < 0 || sourceIndex >= plane.length) continue;
          planes[channel]![index] = planes[channel]![index]! + plane[sourceIndex]! * gain;
        }
      }
    }
  }

  const loudness = plan.normalize && input.skipNormalize !== true ? normalize_loudness(planes, rate) : null;
  return { planes, loudness, missing: [...missing], sampleRate: rate, numberOfChannels: channels, length };
}
