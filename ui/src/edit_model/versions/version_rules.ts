/** The rules of new versions and clips: their ids, default names and the clip stretch. */

export const MIN_CLIP_MS = 500;
export const CLIP_NEEDS_TIMES = 'A clip needs startMs and endMs in source-time milliseconds.';

/** "v-" and the first 10 letters or digits of a random UUID, lower-cased. */
export function new_version_id(uuid: () => string = () => crypto.randomUUID()): string {
  return `v-${uuid().replace(/[^A-Za-z0-9]/g, '').toLowerCase().slice(0, 10)}`;
}

/**
 * The first of "Clip 1", "Clip 2" … (clips) or "Version 2", "Version 3" … (versions) that no name
 * in use has, names compared trimmed and without case.
 */
export function next_default_version_name(kind: 'clip' | 'version', namesInUse: readonly string[]): string {
  const taken = new Set(namesInUse.map((name) => name.trim().toLowerCase()));
  const base = kind === 'clip' ? 'Clip' : 'Version';
  for (let n = kind === 'clip' ? 1 : 2; ; n += 1) {
    const name = `${base} ${n}`;
    if (!taken.has(name.toLowerCase())) return name;
  }
}

export type ClipRange = { readonly startMs: number; readonly endMs: number };

/** The stretch of a clip, rounded and kept inside the recording, or the sentence that refuses it. */
export function check_clip_range(startMs: unknown, endMs: unknown, durationMs: number): { readonly range: ClipRange } | { readonly error: string } {
  if (typeof startMs !== 'number' || typeof endMs !== 'number' || !Number.isFinite(startMs) || !Number.isFinite(endMs)) {
    return { error: CLIP_NEEDS_TIMES };
  }
  const duration = Math.round(durationMs);
  const clamp = (value: number) => Math.min(duration, Math.max(0, Math.round(value)));
  const range = { startMs: clamp(startMs), endMs: clamp(endMs) };
  if (range.endMs - range.startMs < MIN_CLIP_MS) {
    return { error: `A clip must be at least ${MIN_CLIP_MS / 1000} seconds long and inside the recording (0–${duration} ms).` };
  }
  return { range };
}

function minutesSeconds(ms: number): string {
  const seconds = Math.floor(Math.max(0, ms) / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

/** "1:05–2:30": the start and end of a range, whole seconds rounded down. */
export function range_label(range: ClipRange): string {
  return `${minutesSeconds(range.startMs)}–${minutesSeconds(range.endMs)}`;
}
