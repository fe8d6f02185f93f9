import type { TimeRange, WorkingEditState } from '../state/edit_state_types';
import { limit } from '../state/edit_values';
import { source_duration, normalize_trim } from '../state/edit_state_normalize';
import { normalize_cuts } from '../state/timed_normalize';

/** A part of the recording that the edit keeps, with where it lies in edited time. */
export interface KeptRange extends TimeRange {
  readonly editedStartMs: number;
  readonly editedEndMs: number;
}

export interface EditTimelineMap {
  readonly sourceDurationMs: number;
  /** The length of the edit. */
  readonly durationMs: number;
  readonly trim: TimeRange;
  readonly ranges: readonly KeptRange[];
}

export type SnapDirection = 'forward' | 'backward' | 'nearest';

/** The kept ranges of an edit: the trim less the cuts, laid end to end in edited time. */
export function edit_timeline_map(source_duration_ms: unknown, cuts: unknown, trim: unknown): EditTimelineMap {
  const duration = source_duration(source_duration_ms);
  const keptTrim = normalize_trim(trim, duration);
  const removed = duration > 0 ? normalize_cuts(cuts, duration) : [];
  const ranges: KeptRange[] = [];
  let cursor = keptTrim.startMs;
  let edited = 0;
  const keep = (endMs: number) => {
    if (endMs - cursor >= 1) {
      ranges.push({ startMs: cursor, endMs, editedStartMs: edited, editedEndMs: edited + (endMs - cursor) });
      edited += endMs - cursor;
    }
  };
  for (const cut of removed) {
    const start = limit(cut.startMs, keptTrim.startMs, keptTrim.endMs);
    const end = limit(cut.endMs, keptTrim.startMs, keptTrim.endMs);
    if (end <= cursor) continue;
    keep(start);
    cursor = Math.max(cursor, end);
  }
  keep(keptTrim.endMs);
  return { sourceDurationMs: duration, durationMs: edited, trim: keptTrim, ranges };
}

/** A source time in edited time; removed times map to where the edit continues. */
export function source_to_edited_ms(map: EditTimelineMap, t: number): number {
  const time = limit(t, map.trim.startMs, map.trim.endMs);
  for (const range of map.ranges) {
    if (time < range.startMs) return range.editedStartMs;
    if (time <= range.endMs) return range.editedStartMs + (time - range.startMs);
  }
  return map.durationMs;
}

/** An edited time in source time; exactly at a range's end, moving forward goes on to the next range. */
export function edited_to_source_ms(map: EditTimelineMap, t: number, direction: SnapDirection = 'forward'): number {
  const time = limit(t, 0, map.durationMs);
  const { ranges } = map;
  for (let index = 0; index < ranges.length; index += 1) {
    const range = ranges[index]!;
    if (time < range.editedStartMs || time > range.editedEndMs) continue;
    if (time === range.editedEndMs) {
      const next = ranges[index + 1];
      return direction === 'forward' && next !== undefined ? next.startMs : range.endMs;
    }
    return range.startMs + (time - range.editedStartMs);
  }
  return map.trim.startMs;
}

/** A source time moved into the kept part of the edit. */
export function snap_to_kept_ms(map: EditTimelineMap, t: number, direction: SnapDirection): number {
  const { ranges } = map;
  const first = ranges[0];
  const last = ranges[ranges.length - 1];
  if (first === undefined || last === undefined) return map.trim.startMs;
  if (t < first.startMs) return first.startMs;
  for (let index = 0; index < ranges.length; index += 1) {
    const range = ranges[index]!;
    if (t >= range.startMs && t <= range.endMs) return t;
    const next = ranges[index + 1];
    if (next !== undefined && t > range.endMs && t < next.startMs) {
      if (direction === 'backward') return range.endMs;
      if (direction === 'forward') return next.startMs;
      return t - range.endMs < next.startMs - t ? range.endMs : next.startMs;
    }
  }
  return last.endMs;
}

export interface NextCut extends TimeRange {
  /** Whether the kept range before this gap is the edit's last one. */
  readonly terminal: boolean;
}

/** The removed stretch after the kept range that ends after `t`, or null when none does. */
export function next_cut_after(map: EditTimelineMap, t: number): NextCut | null {
  const { ranges } = map;
  const index = ranges.findIndex((range) => range.endMs > t);
  const range = ranges[index];
  if (range === undefined) return null;
  const next = ranges[index + 1];
  return { startMs: range.endMs, endMs: next !== undefined ? next.startMs : map.trim.endMs, terminal: next === undefined };
}

/** The source stretches heard in the finished video; none when the edit's sound is off. */
export function publish_audio_ranges(editState: WorkingEditState, sourceDurationMs: number): TimeRange[] {
  if (editState.audio.muted || !(editState.audio.gain > 0)) return [];
  return edit_timeline_map(sourceDurationMs, editState.cuts, editState.trim).ranges.map((range) => ({ startMs: range.startMs, endMs: range.endMs }));
}
