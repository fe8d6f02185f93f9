import type { TimeRange } from '../state/edit_state_types';

/**
 * One frame of a recording at the 30 frames a second the recorder keeps, in whole ms rounded up:
 * an item that starts this long before the trim end still shows on the last frame the edit keeps.
 */
export const RECORDING_FRAME_MS = Math.ceil(1000 / 30);

/** What bounds an item made at the playhead: the part of the recording the edit keeps, and the recording. */
export interface PlayheadBounds {
  readonly trim: TimeRange;
  readonly durationMs: number;
}

/**
 * The range of an item of `lengthMs` made at the playhead. Its start is the playhead, rounded and
 * kept inside the trim, at least one frame before the trim end, so that the item is seen in the
 * preview and in the export, and at least `endRoomMs` before the recording's end. Its end is
 * bounded by the recording alone: an item ending at the trim end would not show on the trim end's
 * own frame, where the playhead rests after playing to the end (an item shows for start ≤ t < end).
 */
export function range_at_playhead(playheadMs: number, lengthMs: number, endRoomMs: number, bounds: PlayheadBounds): TimeRange {
  const durationMs = Math.max(0, bounds.durationMs);
  const earliest = Math.min(Math.max(0, bounds.trim.startMs), durationMs);
  const latest = Math.min(bounds.trim.endMs - RECORDING_FRAME_MS, durationMs - endRoomMs);
  const wanted = Number.isFinite(playheadMs) ? Math.round(playheadMs) : earliest;
  // Where the two upper bounds leave no room above the trim start, the trim start wins: the item stays in the kept part.
  const startMs = Math.max(earliest, Math.min(wanted, latest));
  return { startMs, endMs: Math.min(durationMs, startMs + lengthMs) };
}
