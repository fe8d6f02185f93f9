import type { TimeRange } from '../../edit_model/state/edit_state_types';

export interface ScheduledFrame {
  readonly index: number;
  /** Presentation time in the finished video, µs. */
  readonly timestampUs: number;
  readonly durationUs: number;
  /** Where the frame is drawn from in the recording, ms. */
  readonly sourceTimeMs: number;
  readonly finishedTimeMs: number;
  readonly rangeIndex: number;
  readonly isKeyFrame: boolean;
}

export const TOO_SHORT_TO_EXPORT = 'The cuts remove the entire recording. Keep at least 0.1 seconds to export.';
export const MIN_EXPORT_MS = 100;

export function kept_length(ranges: readonly TimeRange[]): number {
  return ranges.reduce((sum, range) => sum + Math.max(0, range.endMs - range.startMs), 0);
}

export function frame_count(totalMs: number, fps: number): number {
  return Math.max(1, Math.round((totalMs * fps) / 1000));
}

function timestamp_us(index: number, fps: number): number {
  return Math.round((index * 1_000_000) / fps);
}

/** The frame interval between regular key frames: two seconds. */
export function key_frame_interval(fps: number): number {
  return Math.max(1, Math.round(fps * 2));
}

/**
 * Where frame `index` of the finished video comes from. A range covers its own length of finished
 * time and the last one takes everything after; the time stays half a millisecond inside the
 * range so the element never shows the frame after the cut.
 */
export function source_of(ranges: readonly TimeRange[], finishedMs: number): { sourceTimeMs: number; rangeIndex: number } {
  let begins = 0;
  for (let index = 0; index < ranges.length; index += 1) {
    const range = ranges[index]!;
    const length = range.endMs - range.startMs;
    if (finishedMs < begins + length || index === ranges.length - 1) {
      const sourceTimeMs = Math.min(Math.max(range.startMs, range.endMs - 0.5), range.startMs + finishedMs - begins);
      return { sourceTimeMs, rangeIndex: index };
    }
    begins += length;
  }
  return { sourceTimeMs: 0, rangeIndex: 0 };
}

/** Every frame of a direct encoding over the kept ranges at `fps`, in order. */
export function frame_schedule(ranges: readonly TimeRange[], fps: number): ScheduledFrame[] {
  const count = frame_count(kept_length(ranges), fps);
  const interval = key_frame_interval(fps);
  const frames: ScheduledFrame[] = [];
  let previousRange = -1;
  for (let index = 0; index < count; index += 1) {
    const timestampUs = timestamp_us(index, fps);
    const finishedTimeMs = timestampUs / 1000;
    const { sourceTimeMs, rangeIndex } = source_of(ranges, finishedTimeMs);
    const isKeyFrame = index % interval === 0 || rangeIndex !== previousRange;
    previousRange = rangeIndex;
    frames.push({
      index,
      timestampUs,
      durationUs: timestamp_us(index + 1, fps) - timestampUs,
      sourceTimeMs,
      finishedTimeMs,
      rangeIndex,
      isKeyFrame,
    });
  }
  return frames;
}
