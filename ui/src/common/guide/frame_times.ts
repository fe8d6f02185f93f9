import type { RecordingInput } from './recording_input';

export interface LumaSample {
  readonly timeMs: number;
  readonly luma: ArrayLike<number>;
}

const SCENE_THRESHOLD = 0.08;
const SCENE_MIN_GAP_MS = 2000;
const MAX_SCENES = 40;
const PERIOD_MS = 4000;
const MAX_INTERVAL_FRAMES = 8;

function mean_difference(a: ArrayLike<number>, b: ArrayLike<number>): number {
  const length = Math.min(a.length, b.length);
  if (length === 0) return 0;
  let sum = 0;
  for (let i = 0; i < length; i += 1) sum += Math.abs((a[i] ?? 0) - (b[i] ?? 0));
  return sum / length / 255;
}

/** The times at which the picture changes enough, at least 2 s apart, at most 40. */
export function scene_change_times(samples: readonly LumaSample[]): number[] {
  const scenes: LumaSample[] = [];
  for (const sample of samples) {
    const last = scenes.at(-1);
    if (last === undefined || (mean_difference(sample.luma, last.luma) >= SCENE_THRESHOLD && sample.timeMs - last.timeMs >= SCENE_MIN_GAP_MS)) {
      scenes.push(sample);
      if (scenes.length === MAX_SCENES) break;
    }
  }
  return scenes.map((s) => s.timeMs);
}

/** The middles of up to 8 equal parts of the kept span, one per whole 4 s, outside the cuts. */
export function interval_frame_times(recording: RecordingInput): number[] {
  const start = recording.trim.startMs;
  const end = recording.trim.endMs > 0 ? recording.trim.endMs : recording.durationMs;
  const span = end - start;
  if (!(span > 0)) return [];
  const parts = Math.min(MAX_INTERVAL_FRAMES, Math.max(1, Math.floor(span / PERIOD_MS)));
  const times: number[] = [];
  for (let i = 0; i < parts; i += 1) {
    const time = Math.round(start + (span * (i + 0.5)) / parts);
    if (!recording.cuts.some((cut) => time >= cut.startMs && time < cut.endMs)) times.push(time);
  }
  return times;
}
