import type { Cut, LayoutSegment, LayoutView, TimeRange } from './edit_state_types';
import { LAYOUT_VIEWS } from './edit_state_types';
import { clamp, compare_texts, first_entries, is_finite_number, is_record, read_choice, read_id } from './edit_values';

/** Every timed item lasts at least this long; shorter ones are dropped. */
export const MIN_ITEM_MS = 100;
/** How many entries of an input list are looked at. */
export const LIST_READ_LIMIT = 1000;
export const MAX_CUTS = 100;
export const MAX_LAYOUT_SEGMENTS = 100;

/** An item's times clamped to the recording, or null when less than 100 ms remain. */
export function read_timed(item: Readonly<Record<string, unknown>>, duration: number): TimeRange | null {
  const startMs = clamp(item.startMs, 0, duration, 0);
  const endMs = clamp(item.endMs, 0, duration, duration);
  return endMs - startMs < MIN_ITEM_MS ? null : { startMs, endMs };
}

export function by_start_end_id(a: TimeRange & { readonly id: string }, b: TimeRange & { readonly id: string }): number {
  return a.startMs - b.startMs || a.endMs - b.endMs || compare_texts(a.id, b.id);
}

/**
 * The removed source ranges: sorted, an id or an exact range seen before skipped, overlapping or
 * touching cuts joined into the earlier one.
 */
export function normalize_cuts(value: unknown, duration: number): Cut[] {
  const read: Cut[] = [];
  for (const entry of first_entries(value, LIST_READ_LIMIT)) {
    if (!is_record(entry)) continue;
    const id = read_id(entry.id);
    // A cut must say what it removes: without finite times it would default to the whole recording.
    if (id === null || !is_finite_number(entry.startMs) || !is_finite_number(entry.endMs)) continue;
    const times = read_timed(entry, duration);
    if (times !== null) read.push({ id, ...times });
  }
  read.sort((a, b) => a.startMs - b.startMs || a.endMs - b.endMs);
  const seenIds = new Set<string>();
  const seenRanges = new Set<string>();
  const cuts: Cut[] = [];
  for (const cut of read) {
    const range = `${cut.startMs}:${cut.endMs}`;
    if (seenIds.has(cut.id) || seenRanges.has(range)) continue;
    seenIds.add(cut.id);
    seenRanges.add(range);
    const previous = cuts[cuts.length - 1];
    if (previous !== undefined && cut.startMs <= previous.endMs) {
      if (cut.endMs > previous.endMs) cuts[cuts.length - 1] = { ...previous, endMs: cut.endMs };
      continue;
    }
    if (cuts.length === MAX_CUTS) break;
    cuts.push(cut);
  }
  return cuts;
}

/**
 * Which view the camera layout shows over time: segments that do not overlap, joined where two
 * with the same view touch.
 */
export function normalize_layout_segments(value: unknown, duration: number): LayoutSegment[] {
  const seen = new Set<string>();
  const read: LayoutSegment[] = [];
  for (const entry of first_entries(value, LIST_READ_LIMIT)) {
    if (!is_record(entry)) continue;
    const id = read_id(entry.id);
    const view = read_choice<LayoutView>(entry.view, LAYOUT_VIEWS);
    if (id === null || view === null || seen.has(id)) continue;
    const times = read_timed(entry, duration);
    if (times === null) continue;
    seen.add(id);
    read.push({ id, ...times, view });
  }
  read.sort(by_start_end_id);
  const segments: LayoutSegment[] = [];
  for (const segment of read) {
    const previous = segments[segments.length - 1];
    const startMs = previous === undefined ? segment.startMs : Math.max(segment.startMs, previous.endMs);
    if (segment.endMs - startMs < MIN_ITEM_MS) continue;
    if (previous !== undefined && startMs === previous.endMs && previous.view === segment.view) {
      segments[segments.length - 1] = { ...previous, endMs: segment.endMs };
      continue;
    }
    if (segments.length === MAX_LAYOUT_SEGMENTS) break;
    segments.push(startMs === segment.startMs ? segment : { ...segment, startMs });
  }
  return segments;
}

/**
 * Sorts ranges by start and joins those that overlap or touch, each joined one keeping the other
 * members of the earliest; empty ranges go. The input is not changed.
 */
export function merge_touching<T extends TimeRange>(ranges: readonly T[]): T[] {
  const sorted = ranges.filter((range) => range.endMs > range.startMs).sort((a, b) => a.startMs - b.startMs || a.endMs - b.endMs);
  const merged: T[] = [];
  for (const range of sorted) {
    const previous = merged[merged.length - 1];
    if (previous !== undefined && range.startMs <= previous.endMs) {
      if (range.endMs > previous.endMs) merged[merged.length - 1] = { ...previous, endMs: range.endMs };
    } else {
      merged.push(range);
    }
  }
  return merged;
}

export function merge_ranges(ranges: readonly TimeRange[]): TimeRange[] {
  return merge_touching(ranges).map(({ startMs, endMs }) => ({ startMs, endMs }));
}

/** Stored ranges ({startMs, endMs}) clamped to the recording, sorted and merged, at most `max`. */
export function normalize_ranges(value: unknown, duration: number, max: number): TimeRange[] {
  const read: TimeRange[] = [];
  for (const entry of first_entries(value, Math.max(LIST_READ_LIMIT, max))) {
    if (!is_record(entry) || !is_finite_number(entry.startMs) || !is_finite_number(entry.endMs)) continue;
    read.push({ startMs: clamp(entry.startMs, 0, duration, 0), endMs: clamp(entry.endMs, 0, duration, 0) });
  }
  const merged = merge_ranges(read);
  return merged.length <= max ? merged : merged.slice(0, max);
}
