import { MIN_CLIP_MS } from '../../edit_model/versions/version_rules';

/** What the editor proposes to make a clip of. */
export interface ClipProposal {
  readonly startMs: number;
  readonly endMs: number;
  readonly source: string;
  readonly name?: string;
}

/** Seconds with one decimal, as the dialog's fields start. */
export function seconds_text(ms: number): string {
  return (ms / 1000).toFixed(1);
}

function minutes_seconds(ms: number): string {
  const seconds = Math.floor(Math.max(0, ms) / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

export type ClipFields = { readonly valid: true; readonly startMs: number; readonly endMs: number } | { readonly valid: false };

/** The stretch the fields hold, in whole milliseconds, when it makes a clip of this recording. */
export function read_clip_fields(startText: string, endText: string, durationMs: number): ClipFields {
  const parse = (text: string) => (text.trim() === '' ? Number.NaN : Number(text));
  const start = Math.round(parse(startText) * 1000);
  const end = Math.round(parse(endText) * 1000);
  if (!Number.isFinite(start) || !Number.isFinite(end)) return { valid: false };
  if (start < 0 || end > durationMs + 1 || end - start < MIN_CLIP_MS) return { valid: false };
  return { valid: true, startMs: start, endMs: end };
}

/** The line under the fields: the stretch as m:ss, or what a valid one needs. */
export function clip_fields_line(fields: ClipFields, durationMs: number): string {
  if (fields.valid) return `${minutes_seconds(fields.startMs)} to ${minutes_seconds(fields.endMs)} of the recording.`;
  return `At least ${MIN_CLIP_MS / 1000} seconds, inside the recording (0–${seconds_text(durationMs)} s).`;
}
