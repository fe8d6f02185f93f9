import { MIN_CLIP_MS } from '../../edit_model/versions/version_rules';

export const MAX_CLIP_NAME_CHARS = 80;

function minutes_seconds(ms: number): string {
  const seconds = Math.floor(Math.max(0, ms) / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

export type ClipCheck =
  | { readonly valid: true; readonly startMs: number; readonly endMs: number; readonly hint: string }
  | { readonly valid: false; readonly hint: string };

/**
 * The clip the dialog's fields describe: both read as numbers of seconds, start at or after 0,
 * end at most 1 ms past the recording (kept to it), and at least half a second long.
 */
export function check_clip_fields(startText: string, endText: string, durationMs: number): ClipCheck {
  const start = Number(startText.trim() === '' ? NaN : startText);
  const end = Number(endText.trim() === '' ? NaN : endText);
  const startMs = Math.round(start * 1000);
  const endMs = Math.round(end * 1000);
  const ok = Number.isFinite(start) && Number.isFinite(end) && startMs >= 0 && endMs <= durationMs + 1 && endMs - startMs >= MIN_CLIP_MS;
  if (!ok) return { valid: false, hint: `At least ${MIN_CLIP_MS / 1000} seconds, inside the recording (0–${(durationMs / 1000).toFixed(1)} s).` };
  const kept = Math.min(endMs, durationMs);
  return { valid: true, startMs, endMs: kept, hint: `${minutes_seconds(startMs)} to ${minutes_seconds(kept)} of the recording.` };
}

/** The clip's name as given: trimmed, at most 80 characters, none when empty. */
export function clip_name(text: string): string | null {
  const trimmed = Array.from(text.trim()).slice(0, MAX_CLIP_NAME_CHARS).join('');
  return trimmed === '' ? null : trimmed;
}
