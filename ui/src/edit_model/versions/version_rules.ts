/** The rules of new versions and clips: their ids, names, how many a recording holds and the clip stretch. */

import { MAIN_VERSION_ID, MAX_EDITS } from '../../common/project/version_entries';

export const MIN_CLIP_MS = 500;
export const MAX_VERSION_NAME_CHARS = 80;
export const CLIP_NEEDS_TIMES = 'A clip needs startMs and endMs in source-time milliseconds.';
export const CHOOSE_WORDS_THAT_EXIST = 'Choose transcript words that exist (indexes from get_transcript).';

/**
 * Refuses one more version when the recording already has `versionCount` versions besides Main:
 * at most 50 edits, Main included.
 */
export function check_version_limit(versionCount: number, adding = 1): void {
  const edits = versionCount + 1;
  if (edits + adding > MAX_EDITS) throw new Error(`A recording can have up to ${MAX_EDITS} versions, Main included (this one has ${edits}).`);
}

/** A given name with runs of white space made one space, trimmed and cut to 80 characters; the fallback when that leaves nothing. */
export function version_name(given: unknown, fallback: string): string {
  if (typeof given !== 'string') return fallback;
  const name = Array.from(given.replace(/\s+/g, ' ').trim()).slice(0, MAX_VERSION_NAME_CHARS).join('');
  return name === '' ? fallback : name;
}

/** What an export's file name adds for a version: nothing for Main, else " - " and its name. */
export function version_name_suffix(version: { readonly id: string; readonly name: string } | null | undefined): string {
  return version === null || version === undefined || version.id === MAIN_VERSION_ID ? '' : ` - ${version.name}`;
}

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

/**
 * The stretch from word `from` to word `to` (default `from`) in either order, the last clamped to
 * the last word; words that do not exist are refused.
 */
export function range_from_words(words: readonly { readonly start: number; readonly end: number }[], from: number, to: number = from): ClipRange {
  const first = Math.max(0, Math.min(from, to));
  const last = Math.min(words.length - 1, Math.max(from, to));
  const start = words[first];
  const end = words[last];
  if (words.length === 0 || first > last || start === undefined || end === undefined) throw new Error(CHOOSE_WORDS_THAT_EXIST);
  return { startMs: Math.max(0, start.start), endMs: end.end };
}

export interface ChapterClip extends ClipRange {
  readonly name: string;
}

/**
 * One clip per chapter, from its start to the next chapter's start (the last to the end); chapters
 * outside the recording or starting with the one before are left out, and so are clips under half a second.
 */
export function clip_ranges_from_chapters(chapters: readonly { readonly startMs: unknown; readonly label: unknown }[], durationMs: number): ChapterClip[] {
  const duration = Math.round(durationMs);
  const starts = chapters
    .filter((chapter): chapter is { startMs: number; label: unknown } => typeof chapter.startMs === 'number' && Number.isFinite(chapter.startMs))
    .filter((chapter) => chapter.startMs >= 0 && chapter.startMs < durationMs)
    .map((chapter) => ({ startMs: Math.round(chapter.startMs), label: typeof chapter.label === 'string' ? chapter.label.trim() : '' }))
    .sort((a, b) => a.startMs - b.startMs)
    .filter((chapter, index, sorted) => index === 0 || chapter.startMs !== sorted[index - 1]!.startMs);
  return starts
    .map((chapter, index) => ({
      name: version_name(chapter.label, `Chapter ${index + 1}`),
      startMs: chapter.startMs,
      endMs: starts[index + 1]?.startMs ?? duration,
    }))
    .filter((clip) => clip.endMs - clip.startMs >= MIN_CLIP_MS);
}

function minutesSeconds(ms: number): string {
  const seconds = Math.floor(Math.max(0, ms) / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

/** "1:05–2:30": the start and end of a range, whole seconds rounded down. */
export function range_label(range: ClipRange): string {
  return `${minutesSeconds(range.startMs)}–${minutesSeconds(range.endMs)}`;
}

/**
 * A name no edit uses yet (names compared without case): the name itself, else the first free of
 * "{name} 2" to "{name} 99" cut to 80 characters; the name itself when all of those are taken.
 */
export function unused_version_name(name: string, namesInUse: readonly string[]): string {
  const taken = new Set(namesInUse.map((entry) => entry.trim().toLowerCase()));
  if (!taken.has(name.toLowerCase())) return name;
  for (let n = 2; n <= 99; n += 1) {
    const candidate = Array.from(`${name} ${n}`).slice(0, MAX_VERSION_NAME_CHARS).join('');
    if (!taken.has(candidate.toLowerCase())) return candidate;
  }
  return name;
}
