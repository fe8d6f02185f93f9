import type { TimeRange } from '../state/edit_state_types';
import { MAX_SILENT_RANGES } from '../state/edit_settings_normalize';
import { merge_ranges } from '../state/timed_normalize';

const FADE_MS = 350;
const SHORTEST_HIDDEN_MS = 350;
const SPEECH_JOIN_MS = 400;
const SHORTEST_SPEECH_MS = 160;
const SPEECH_WIDEN_MS = 120;

/** Level in dB per window (20 a second) of the channels' average; −∞ for digital silence. */
export function silence_levels(channels: readonly ArrayLike<number>[], sample_rate: number, windows_per_second = 20): number[] {
  const length = channels.reduce((most, channel) => Math.max(most, channel.length), 0);
  const window = Math.max(1, Math.round(sample_rate / windows_per_second));
  const levels: number[] = [];
  for (let from = 0; from < length; from += window) {
    let sum = 0;
    const to = Math.min(length, from + window);
    for (let i = from; i < to; i += 1) {
      let mixed = 0;
      for (const channel of channels) mixed += i < channel.length ? (channel[i] as number) : 0;
      mixed /= Math.max(1, channels.length);
      sum += mixed * mixed;
    }
    const rms = Math.sqrt(sum / (to - from));
    levels.push(rms > 0 ? 20 * Math.log10(rms) : -Infinity);
  }
  return levels;
}

export interface SilenceSettings {
  readonly durationMs: number;
  readonly thresholdDb: number;
  readonly minSilenceMs: number;
  readonly paddingMs: number;
}

/** Silences long enough to hide the camera, with speech's edges kept, at most 500. */
function hidden_ranges(runs: readonly TimeRange[], settings: SilenceSettings): TimeRange[] {
  const ranges = runs
    .filter((run) => run.endMs - run.startMs >= settings.minSilenceMs)
    .map((run) => ({
      startMs: run.startMs <= 0 ? 0 : run.startMs + settings.paddingMs,
      endMs: run.endMs >= settings.durationMs ? settings.durationMs : run.endMs - settings.paddingMs,
    }))
    .filter((range) => range.endMs - range.startMs >= SHORTEST_HIDDEN_MS);
  return merge_ranges(ranges).slice(0, MAX_SILENT_RANGES);
}

/** The silent ranges of a recording from its levels; audio shorter than the recording ends in silence. */
export function silent_ranges_from_levels(levels: readonly number[], window_ms: number, settings: SilenceSettings): TimeRange[] {
  const runs: TimeRange[] = [];
  let runStart: number | null = null;
  levels.forEach((level, index) => {
    if (level < settings.thresholdDb) runStart ??= index * window_ms;
    else if (runStart !== null) {
      runs.push({ startMs: runStart, endMs: index * window_ms });
      runStart = null;
    }
  });
  const analysedEnd = levels.length * window_ms;
  if (analysedEnd < settings.durationMs) runs.push({ startMs: runStart ?? analysedEnd, endMs: settings.durationMs });
  else if (runStart !== null) runs.push({ startMs: runStart, endMs: Math.min(analysedEnd, settings.durationMs) });
  return hidden_ranges(runs, settings);
}

/** The silent ranges between speech (and before the first and after the last). */
export function silent_ranges_from_speech(speech: readonly TimeRange[], settings: Omit<SilenceSettings, 'thresholdDb'>): TimeRange[] {
  const runs: TimeRange[] = [];
  let cursor = 0;
  for (const range of merge_ranges(speech)) {
    if (range.startMs > cursor) runs.push({ startMs: cursor, endMs: range.startMs });
    cursor = Math.max(cursor, range.endMs);
  }
  if (cursor < settings.durationMs) runs.push({ startMs: cursor, endMs: settings.durationMs });
  return hidden_ranges(runs, { ...settings, thresholdDb: 0 });
}

const smoothstep = (u: number) => {
  const v = Math.min(1, Math.max(0, u));
  return v * v * (3 - 2 * v);
};

/** How much of the camera shows at t: it fades out over 350 ms into a silence and back in before speech. */
export function camera_presence(ranges: readonly TimeRange[], t: number): number {
  const range = ranges.find((entry) => entry.startMs <= t && t < entry.endMs);
  if (range === undefined) return 1;
  const out = range.startMs <= 0 ? 1 : smoothstep((t - range.startMs) / FADE_MS);
  return 1 - Math.min(out, smoothstep((range.endMs - t) / FADE_MS));
}

export type SpeechSource =
  | { readonly kind: 'words'; readonly words: readonly { readonly start: number; readonly end: number }[] }
  | { readonly kind: 'levels'; readonly levels: readonly number[]; readonly windowMs: number };

function percentile(values: readonly number[], share: number): number {
  const sorted = values.filter(Number.isFinite).sort((a, b) => a - b);
  return sorted.length === 0 ? -Infinity : (sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))] as number);
}

/** When someone speaks, for ducking music under it: from transcript words or from the levels. */
export function speech_ranges(source: SpeechSource, duration_ms: number): TimeRange[] {
  let ranges: TimeRange[];
  if (source.kind === 'words') {
    ranges = source.words.map((word) => ({ startMs: word.start, endMs: Math.max(word.end, word.start + 1) }));
  } else {
    const threshold = Math.max(-45, percentile(source.levels, 0.15) + 12);
    ranges = [];
    source.levels.forEach((level, index) => {
      if (level >= threshold) ranges.push({ startMs: index * source.windowMs, endMs: (index + 1) * source.windowMs });
    });
  }
  let joined = merge_ranges(ranges.map((range) => ({ startMs: range.startMs, endMs: range.endMs + SPEECH_JOIN_MS }))).map((range) => ({
    startMs: range.startMs,
    endMs: range.endMs - SPEECH_JOIN_MS,
  }));
  if (source.kind === 'levels') joined = joined.filter((range) => range.endMs - range.startMs >= SHORTEST_SPEECH_MS);
  return merge_ranges(
    joined.map((range) => ({
      startMs: Math.max(0, range.startMs - SPEECH_WIDEN_MS),
      endMs: Math.min(duration_ms, range.endMs + SPEECH_WIDEN_MS),
    })),
  );
}
