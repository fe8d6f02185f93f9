import type { AudioClip, TimeRange } from '../../edit_model/state/edit_state_types';
import { nearest, snap_clip } from '../../edit_model/tracks/clip_snapping';

export const MIN_CLIP_MS = 50;
export const CLIP_SNAP_PX = 8;

export type ClipHandle = 'start' | 'end' | 'body';

export interface DraggedClip extends TimeRange {
  /** The clip's new trim start, when the start handle moved it. */
  readonly trimStartMs?: number;
}

/**
 * Where a clip goes when one of its parts is dragged by `deltaMs`: the start handle moves the
 * start and the trim with it (never before the recording's start nor the file's), the end handle
 * the end (never past the rest of the file nor the recording), the body the whole clip; each
 * snapped to the targets within the tolerance, and at least 50 ms long.
 */
export function dragged_clip(clip: AudioClip, handle: ClipHandle, deltaMs: number, durationMs: number, targets: readonly number[], toleranceMs: number): DraggedClip {
  const { startMs, endMs } = clip;
  const trim = clip.trimStartMs ?? 0;
  if (handle === 'start') {
    const moved = Math.round(startMs + deltaMs);
    const snapped = nearest(moved, targets, toleranceMs) ?? moved;
    const earliest = Math.max(0, clip.loop === true ? 0 : startMs - trim);
    const start = Math.min(endMs - MIN_CLIP_MS, Math.max(earliest, snapped));
    return { startMs: start, endMs, trimStartMs: clip.loop === true ? trim : trim + (start - startMs) };
  }
  if (handle === 'end') {
    const moved = Math.round(endMs + deltaMs);
    const snapped = nearest(moved, targets, toleranceMs) ?? moved;
    const media = clip.loop !== true && clip.mediaDurationMs !== undefined ? startMs + (clip.mediaDurationMs - trim) : Infinity;
    const end = Math.max(startMs + MIN_CLIP_MS, Math.min(durationMs, media, snapped));
    return { startMs, endMs: end };
  }
  const length = endMs - startMs;
  const start = Math.min(Math.max(0, durationMs - length), Math.max(0, Math.round(startMs + deltaMs)));
  const snapped = snap_clip({ startMs: start, endMs: start + length }, targets, toleranceMs);
  const fitted = Math.min(Math.max(0, durationMs - length), Math.max(0, snapped.startMs));
  return { startMs: fitted, endMs: fitted + length };
}
