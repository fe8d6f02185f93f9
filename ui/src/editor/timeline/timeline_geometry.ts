import { nearest } from '../../edit_model/tracks/clip_snapping';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { type PlayheadBounds, range_at_playhead } from '../../edit_model/overlays/playhead_range';

export const MIN_ITEM_MS = 100;
export const MOVE_THRESHOLD_PX = 2;
export const REORDER_THRESHOLD_PX = 4;
export const CUT_SNAP_PX = 8;
export const KEYBOARD_ITEM_MS = 3000;
/** The narrowest an item's block is drawn, in percent of the scale. */
export const MIN_BLOCK_PERCENT = 1.2;

/** The scale's length: the source duration, at least 1 ms. */
export function scale_ms(durationMs: number): number {
  return Math.max(1, durationMs);
}

/** The source time under a pointer at `x` over a lane from `left`, `width` px wide. */
export function time_at(x: number, left: number, width: number, durationMs: number): number {
  if (width <= 0) return 0;
  return Math.round(Math.min(1, Math.max(0, (x - left) / width)) * scale_ms(durationMs));
}

export function percent_of(t: number, durationMs: number): number {
  return (t / scale_ms(durationMs)) * 100;
}

/** A block's left edge and width in percent, at least 1.2 % wide and inside the scale. */
export function block_box(range: TimeRange, durationMs: number): { readonly left: number; readonly width: number } {
  const width = Math.max(MIN_BLOCK_PERCENT, percent_of(range.endMs - range.startMs, durationMs));
  const left = Math.min(percent_of(range.startMs, durationMs), 100 - width);
  return { left: Math.max(0, left), width };
}

/** Pointer movement in px as ms of the scale. */
export function delta_ms(deltaPx: number, width: number, durationMs: number): number {
  return width > 0 ? (deltaPx / width) * scale_ms(durationMs) : 0;
}

export type DragHandle = 'start' | 'end' | 'body';

/**
 * An item's range after dragging one of its handles or its body by `delta` ms: each edge keeps
 * 100 ms from the other; a moved body keeps its length and stays inside the recording.
 */
export function dragged_range(range: TimeRange, handle: DragHandle, delta: number, durationMs: number): TimeRange {
  const duration = scale_ms(durationMs);
  if (handle === 'start') {
    return { startMs: Math.max(0, Math.min(range.endMs - MIN_ITEM_MS, Math.round(range.startMs + delta))), endMs: range.endMs };
  }
  if (handle === 'end') {
    return { startMs: range.startMs, endMs: Math.min(duration, Math.max(range.startMs + MIN_ITEM_MS, Math.round(range.endMs + delta))) };
  }
  const length = range.endMs - range.startMs;
  const startMs = Math.min(Math.max(0, Math.round(range.startMs + delta)), Math.max(0, duration - length));
  return { startMs, endMs: startMs + length };
}

/** The range being dragged out from `anchor` to the pointer. */
export function created_range(anchor: number, pointer: number): TimeRange {
  return { startMs: Math.min(anchor, pointer), endMs: Math.max(anchor, pointer) };
}

/**
 * A dragged cut with both ends snapped to the nearest point within `snapMs` (at equal distance
 * the point listed later wins), then kept inside the trim; null when less than 100 ms remain.
 */
export function snapped_cut(range: TimeRange, points: readonly number[], snapMs: number, trim: TimeRange): TimeRange | null {
  const snap = (value: number) => nearest(value, points, snapMs) ?? value;
  const startMs = Math.max(trim.startMs, Math.min(trim.endMs, snap(range.startMs)));
  const endMs = Math.max(trim.startMs, Math.min(trim.endMs, snap(range.endMs)));
  return endMs - startMs >= MIN_ITEM_MS ? { startMs, endMs } : null;
}

/** What Enter on a row creates: 3 s from the playhead, starting inside the trim. */
export function keyboard_range(playheadMs: number, bounds: PlayheadBounds): TimeRange {
  return range_at_playhead(playheadMs, KEYBOARD_ITEM_MS, MIN_ITEM_MS, { trim: bounds.trim, durationMs: scale_ms(bounds.durationMs) });
}
