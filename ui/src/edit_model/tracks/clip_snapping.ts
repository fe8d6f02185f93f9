import type { TimeRange } from '../state/edit_state_types';
import { audio_tracks } from '../audio/audio_tracks';
import type { WorkingEditState } from '../state/edit_state_types';

/** The target nearest to a value within the tolerance, or null; on a tie the later target wins. */
export function nearest(value: number, targets: readonly number[], tolerance: number): number | null {
  let best: number | null = null;
  let distance = Infinity;
  for (const target of targets) {
    const gap = Math.abs(target - value);
    // A target exactly at the tolerance counts; on a tie the later target wins.
    if (gap <= tolerance && gap <= distance) {
      best = target;
      distance = gap;
    }
  }
  return best;
}

/** A dragged clip's range snapped to the nearest target at its start or end, keeping its length. */
export function snap_clip(range: TimeRange, targets: readonly number[], tolerance: number): TimeRange {
  const length = range.endMs - range.startMs;
  const start = nearest(range.startMs, targets, tolerance);
  const end = nearest(range.endMs, targets, tolerance);
  const startMove = start === null ? Infinity : Math.abs(start - range.startMs);
  const endMove = end === null ? Infinity : Math.abs(end - range.endMs);
  if (start !== null && (end === null || startMove <= endMove)) return { startMs: start, endMs: start + length };
  if (end !== null) return { startMs: end - length, endMs: end };
  return range;
}

/** What a dragged clip snaps to: the playhead and both ends of every other clip. */
export function snap_targets(state: Pick<WorkingEditState, 'timeline'>, playhead: number, moving_clip_id: string | null): number[] {
  const targets = [playhead];
  for (const track of audio_tracks(state)) {
    for (const clip of track.items) if (clip.id !== moving_clip_id) targets.push(clip.startMs, clip.endMs);
  }
  return targets;
}
