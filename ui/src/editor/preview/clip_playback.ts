import { clip_gain, clip_media_time, ducking_ranges } from '../export/mix/mix_gain';
import type { MixClip, MixPlan } from '../export/mix/mix_plan';

/** A playing source is kept while its position is this close to where the clip should be, in s. */
export const RESTART_TOLERANCE_S = 0.06;
/** How quickly a clip's gain follows a change, in s (the time constant of the smoothing). */
export const GAIN_SMOOTHING_S = 0.012;

/** What a clip of the mix should be doing at one moment of the preview. */
export interface ClipCue {
  readonly clip: MixClip;
  /** Where in its media the clip is now, in s. */
  readonly mediaS: number;
  readonly gain: number;
}

/**
 * The clips of the mix that sound at edited time `t` (ms), each with its media position and its
 * gain (volume, fades and ducking) × the monitor's; video overlays bring their own sound.
 */
export function clip_cues(plan: MixPlan, t: number, monitorGain: number, ranges = ducking_ranges(plan)): ClipCue[] {
  const cues: ClipCue[] = [];
  for (const clip of plan.clips) {
    if (clip.overlay === true || clip.muted) continue;
    const media = clip_media_time(clip, t);
    if (media === null) continue;
    cues.push({ clip, mediaS: media / 1000, gain: Math.max(0, clip_gain(plan, clip, t, ranges) * monitorGain) });
  }
  return cues;
}

/** A source started at context time `startedAtS` from media position `fromS`, playing at `rate`. */
export interface StartedSource {
  readonly fromS: number;
  readonly startedAtS: number;
  readonly rate: number;
  /** The media range it loops within, if it loops. */
  readonly loop: { readonly startS: number; readonly endS: number } | null;
}

/** Where a started source is in its media at context time `nowS`. */
export function source_position(source: StartedSource, nowS: number): number {
  const position = source.fromS + (nowS - source.startedAtS) * source.rate;
  if (source.loop === null || position < source.loop.endS) return position;
  const length = source.loop.endS - source.loop.startS;
  return length > 0 ? source.loop.startS + ((position - source.loop.startS) % length) : position;
}

/** Whether a playing source can go on: the same rate, and within the tolerance of where the clip should be. */
export function source_keeps(source: StartedSource, nowS: number, expectedS: number, rate: number): boolean {
  return source.rate === rate && Math.abs(source_position(source, nowS) - expectedS) <= RESTART_TOLERANCE_S;
}
