import type { WorkingEditState } from '../../../edit_model/state/edit_state_types';
import { edit_timeline_map, edited_to_source_ms, source_to_edited_ms } from '../../../edit_model/tracks/edit_timeline';
import { export_base_name } from '../export_base_name';
import { gif_frame_count, GIF_LONG_MS, GIF_MAX_MS, GIF_MIN_MS } from '../../../render/gif/gif_settings';

export const GIF_TITLE = 'Export GIF';
export const GIF_INTRO = 'An animated image with every cut, zoom and overlay applied. GIFs have no sound and get large quickly, so short parts work best.';
export const GIF_KEEP_OPEN = 'Keep this window open and visible while the edit renders.';
export const GIF_FAILED = 'The GIF could not be made.';
export const GIF_PHASES = { rendering: 'Rendering the edit', encoding: 'Encoding the GIF', saving: 'Saving' } as const;
export const GIF_RANGE_ERROR = `Choose between 0.2 seconds and ${GIF_MAX_MS / 60_000} minutes of the finished video.`;
export const GIF_LONG_NOTE = `GIFs longer than ${GIF_LONG_MS / 1000} seconds are often tens of megabytes. Try a part, a lower frame rate or a smaller width.`;
const PART_LENGTH_MS = 5000;
const PART_START_ROOM_MS = 1000;

export type GifRangeMode = 'whole' | 'part';

/** Seconds with one decimal, as the From and To fields hold them. */
export function seconds_field(ms: number): string {
  return (Math.round(ms / 100) / 10).toFixed(1);
}

/** The range the dialog opens with: Part for long edits, from the playhead for five seconds. */
export function initial_gif_range(lengthMs: number, playheadEditedMs: number): { readonly mode: GifRangeMode; readonly from: string; readonly to: string } {
  const start = Math.min(Math.max(0, lengthMs - PART_START_ROOM_MS), Math.max(0, playheadEditedMs));
  return { mode: lengthMs > GIF_LONG_MS ? 'part' : 'whole', from: seconds_field(start), to: seconds_field(Math.min(lengthMs, start + PART_LENGTH_MS)) };
}

export type GifRange = { readonly startMs: number; readonly endMs: number; readonly lengthMs: number } | { readonly error: string };

function seconds_of(text: string): number {
  const trimmed = text.trim();
  return trimmed === '' ? Number.NaN : Number(trimmed) * 1000;
}

/** The finished stretch the GIF covers, or why it cannot be made. */
export function gif_range(mode: GifRangeMode, from: string, to: string, lengthMs: number): GifRange {
  const startMs = mode === 'whole' ? 0 : seconds_of(from);
  const endMs = mode === 'whole' ? lengthMs : seconds_of(to);
  const inside = Number.isFinite(startMs) && Number.isFinite(endMs) && startMs >= 0 && endMs <= lengthMs;
  const length = endMs - startMs;
  if (!inside || !(length >= GIF_MIN_MS) || length > GIF_MAX_MS) return { error: GIF_RANGE_ERROR };
  return { startMs, endMs, lengthMs: length };
}

/** The line under the settings: frames, width and where the file goes. */
export function gif_footer(lengthMs: number, fps: number, maxWidth: number, folderLabel: string): string {
  return `${gif_frame_count(lengthMs, fps)} frames · up to ${maxWidth}px wide · saved to ${folderLabel.toLowerCase()}`;
}

/** "{base}.gif" for the whole edit, "{base}-{start}s-{end}s.gif" for a part. */
export function gif_dialog_file_name(title: string, range: { readonly startMs: number; readonly endMs: number }, lengthMs: number): string {
  const base = export_base_name(title);
  const whole = range.startMs <= 0 && range.endMs >= lengthMs;
  return whole ? `${base}.gif` : `${base}-${Math.floor(range.startMs / 1000)}s-${Math.ceil(range.endMs / 1000)}s.gif`;
}

/**
 * The edit restricted to a finished stretch: its ends mapped to source times become the trim, the
 * cuts inside stay. A stretch that covers the whole edit leaves it as it is.
 */
export function gif_part_edit(editState: WorkingEditState, sourceDurationMs: number, range: { readonly startMs: number; readonly endMs: number }): WorkingEditState {
  const map = edit_timeline_map(sourceDurationMs, editState.cuts, editState.trim);
  if (range.startMs <= 0 && range.endMs >= map.durationMs) return editState;
  const startMs = edited_to_source_ms(map, range.startMs, 'forward');
  const endMs = edited_to_source_ms(map, range.endMs, 'backward');
  return { ...editState, trim: { startMs, endMs } };
}

/** Where the editor's playhead stands in finished time. */
export function playhead_in_edit(editState: WorkingEditState, sourceDurationMs: number, sourceMs: number): number {
  return source_to_edited_ms(edit_timeline_map(sourceDurationMs, editState.cuts, editState.trim), sourceMs);
}
