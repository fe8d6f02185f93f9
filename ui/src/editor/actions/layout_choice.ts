import type { LayoutSegment, LayoutView } from '../../edit_model/state/edit_state_types';
import { new_item_id } from './new_items';

/** A view of the camera layouts: the stored ones, or `both`, the camera overlay where none is. */
export type ChosenView = LayoutView | 'both';

export const CHOSEN_VIEWS: readonly ChosenView[] = ['both', 'cutout', 'camera', 'split', 'screen'];

const MIN_SEGMENT_MS = 100;

/** The segment that holds at `timeMs` (start ≤ t < end), if any. */
export function segment_at(segments: readonly LayoutSegment[], timeMs: number): LayoutSegment | null {
  return segments.find((segment) => segment.startMs <= timeMs && timeMs < segment.endMs) ?? null;
}

export interface LayoutChoice {
  readonly segments: readonly LayoutSegment[];
  /** The segment to select afterwards; null clears the selection. */
  readonly selectedId: string | null;
}

/**
 * Choosing `view` at the playhead: a segment of that view from the playhead to the next change
 * (the end of the segment it falls in, else the next segment's start, else the end of the
 * recording). `both` ends the segment the playhead is in instead. A segment left shorter than
 * 100 ms is taken over whole rather than split, and none is made into a gap that short.
 */
export function choose_layout_view(segments: readonly LayoutSegment[], playheadMs: number, durationMs: number, view: ChosenView, id = new_item_id('layout')): LayoutChoice {
  const t = Math.max(0, Math.min(durationMs, Math.round(playheadMs)));
  const current = segment_at(segments, t);
  const others = segments.filter((segment) => segment !== current);
  const keepsHead = current !== null && t - current.startMs >= MIN_SEGMENT_MS;
  const head = keepsHead ? [{ ...current, endMs: t }] : [];
  if (view === 'both') {
    return current === null ? { segments, selectedId: null } : { segments: sorted([...others, ...head]), selectedId: null };
  }
  if (current !== null) {
    if (current.view === view) return { segments, selectedId: current.id };
    if (!keepsHead || current.endMs - t < MIN_SEGMENT_MS) {
      return { segments: segments.map((segment) => (segment === current ? { ...segment, view } : segment)), selectedId: current.id };
    }
    return { segments: sorted([...others, ...head, { id, startMs: t, endMs: current.endMs, view }]), selectedId: id };
  }
  const next = Math.min(durationMs, ...segments.filter((segment) => segment.startMs > t).map((segment) => segment.startMs));
  if (next - t < MIN_SEGMENT_MS) return { segments, selectedId: null };
  return { segments: sorted([...segments, { id, startMs: t, endMs: next, view }]), selectedId: id };
}

function sorted(segments: readonly LayoutSegment[]): LayoutSegment[] {
  return [...segments].sort((a, b) => a.startMs - b.startMs);
}
