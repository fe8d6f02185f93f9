import type { LayoutSegment } from '../state/edit_state_types';
import { MIN_ITEM_MS } from '../state/timed_normalize';

/**
 * The camera layout with a new segment taking over its range: the segment is kept inside the
 * recording, and the segments it overlaps are shortened or split around it (the part after a
 * split takes a new id); pieces shorter than 100 ms go.
 */
export function insert_layout_segment(
  segments: readonly LayoutSegment[],
  segment: LayoutSegment,
  durationMs: number,
  make_id: () => string,
): LayoutSegment[] {
  const startMs = Math.max(0, Math.min(durationMs, segment.startMs));
  const endMs = Math.max(startMs, Math.min(durationMs, segment.endMs));
  const pieces: LayoutSegment[] = [];
  for (const other of segments) {
    if (other.id === segment.id) continue;
    if (other.endMs <= startMs || other.startMs >= endMs) {
      pieces.push(other);
      continue;
    }
    if (other.startMs < startMs) pieces.push({ ...other, endMs: startMs });
    if (other.endMs > endMs) pieces.push({ ...other, id: other.startMs < startMs ? make_id() : other.id, startMs: endMs });
  }
  if (endMs - startMs >= MIN_ITEM_MS) pieces.push({ ...segment, startMs, endMs });
  return pieces.filter((piece) => piece.endMs - piece.startMs >= MIN_ITEM_MS).sort((a, b) => a.startMs - b.startMs || a.endMs - b.endMs);
}
