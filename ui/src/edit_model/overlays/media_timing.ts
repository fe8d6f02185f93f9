import type { OverlayObject, TimeRange } from '../state/edit_state_types';
import { clamp } from '../state/edit_values';

type MediaTimed = Pick<OverlayObject, 'startMs' | 'endMs' | 'mediaDurationMs' | 'trimStartMs' | 'trimEndMs' | 'loop' | 'speed'>;

function known_length(object: MediaTimed, known: number | null | undefined): number | null {
  if (known !== null && known !== undefined && known > 0) return known;
  return object.mediaDurationMs !== undefined && object.mediaDurationMs > 0 ? object.mediaDurationMs : null;
}

/** The part of the media file an overlay plays; its end is infinite while the file's length is unknown. */
export function media_window(object: MediaTimed, known_duration?: number | null): TimeRange {
  const length = known_length(object, known_duration);
  const start = Math.max(0, object.trimStartMs ?? 0);
  let end = object.trimEndMs ?? length ?? Infinity;
  if (length !== null) end = Math.min(end, length);
  return { startMs: Math.min(start, end - 1), endMs: Math.max(start + 1, end) };
}

/**
 * The position in the media file at source time t, or null outside the item. A looping overlay
 * starts its window again; one that does not holds its last frame.
 */
export function media_time(object: MediaTimed, t: number, known_duration?: number | null): number | null {
  if (t < object.startMs || t >= object.endMs) return null;
  const elapsed = (t - object.startMs) * clamp(object.speed, 0.25, 4, 1);
  const window = media_window(object, known_duration);
  const length = window.endMs - window.startMs;
  if (!Number.isFinite(length)) return window.startMs + elapsed;
  if (object.loop === true) return window.startMs + (elapsed % length);
  return Math.min(window.startMs + elapsed, window.endMs - 1);
}
