import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { type EditTimelineMap, source_to_edited_ms } from '../../edit_model/tracks/edit_timeline';

/** A stretch of the progress bar, as fractions of the edit's length. */
export interface BarSegment {
  readonly from: number;
  readonly to: number;
}

/** The media's buffered time ranges, in s, as source ms. */
export function buffered_ms(buffered: Pick<TimeRanges, 'length' | 'start' | 'end'>): TimeRange[] {
  const ranges: TimeRange[] = [];
  for (let index = 0; index < buffered.length; index += 1) ranges.push({ startMs: buffered.start(index) * 1000, endMs: buffered.end(index) * 1000 });
  return ranges;
}

/**
 * What of the edit is buffered, for the progress bar: each buffered stretch of the recording
 * mapped into edited time (removed parts fall away), joined where they meet, as fractions.
 */
export function buffered_segments(map: EditTimelineMap, buffered: readonly TimeRange[]): BarSegment[] {
  if (map.durationMs <= 0) return [];
  const segments: BarSegment[] = [];
  for (const range of [...buffered].sort((a, b) => a.startMs - b.startMs)) {
    const from = source_to_edited_ms(map, range.startMs) / map.durationMs;
    const to = source_to_edited_ms(map, range.endMs) / map.durationMs;
    if (to <= from) continue;
    const last = segments.at(-1);
    if (last !== undefined && from <= last.to) segments[segments.length - 1] = { from: last.from, to: Math.max(last.to, to) };
    else segments.push({ from, to });
  }
  return segments;
}
