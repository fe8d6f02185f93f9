import type { ProjectEntry } from '../../common/project/project_entry';
import { count, fields, list, read_records, text } from '../../common/record_values';

/** A project's transcript file and the view of it that the editor and the agent tools share. */

export interface TimedText {
  readonly start: number;
  readonly end: number;
  readonly text: string;
}

/** A project's `transcript.json` as `get_transcript` answers it. */
export interface TranscriptFile {
  readonly engine: string;
  readonly language: string | null;
  readonly wordTiming: string;
  readonly durationMs: number;
  readonly segments: readonly TimedText[];
  readonly words: readonly unknown[];
}

function readTimedText(value: Readonly<Record<string, unknown>>): TimedText | null {
  const start = value.start;
  const end = value.end;
  const said = text(value.text);
  if (typeof start !== 'number' || typeof end !== 'number' || said === null) return null;
  return { start, end, text: said };
}

export function read_transcript_file(value: unknown): TranscriptFile | null {
  const file = fields(value);
  if (file === null) return null;
  return {
    engine: text(file.engine) ?? '',
    language: text(file.language),
    wordTiming: text(file.wordTiming) ?? 'estimated',
    durationMs: count(file.durationMs) ?? 0,
    segments: read_records(file.segments, readTimedText),
    words: list(file.words),
  };
}

const MAX_WORDS = 60_000;
const MAX_WORD_CHARACTERS = 100;

/**
 * Words with text and finite times, in milliseconds inside the duration, sorted, each cut back to
 * the next word's start; at most the first 60,000.
 */
export function normalise_transcript_words(words: readonly unknown[], durationMs: number): TimedText[] {
  const kept: TimedText[] = [];
  for (const word of words.slice(0, MAX_WORDS)) {
    const entry = fields(word);
    if (entry === null) continue;
    const said = (text(entry.word) ?? text(entry.text) ?? '').trim().slice(0, MAX_WORD_CHARACTERS);
    const start = entry.start;
    const end = entry.end;
    if (said === '' || typeof start !== 'number' || typeof end !== 'number' || !Number.isFinite(start) || !Number.isFinite(end)) continue;
    const from = Math.min(Math.max(0, Math.round(start * 1000)), durationMs);
    const to = Math.min(Math.max(from, Math.round(end * 1000)), durationMs);
    kept.push({ start: from, end: Math.max(from, to), text: said });
  }
  kept.sort((a, b) => a.start - b.start || a.end - b.end);
  return kept.map((word, i) => {
    const next = kept[i + 1];
    return next !== undefined && word.end > next.start ? { ...word, end: Math.max(word.start, next.start) } : word;
  });
}

export type TranscriptViewStatus = 'done' | 'pending' | 'error' | 'none';

/** A project's transcript as the editor and the agent tools see it. */
export interface TranscriptView {
  readonly status: TranscriptViewStatus;
  readonly segments: readonly TimedText[];
  readonly words: readonly TimedText[] | null;
  readonly wordTiming: 'word' | 'estimated';
  readonly localMode: true;
  readonly failure: string | null;
}

export const COULD_NOT_COMPLETE = 'Transcription could not be completed.';

export function transcript_view_of(project: ProjectEntry, file: TranscriptFile | null, durationMs: number): TranscriptView {
  const state = project.transcript;
  const failure = state?.status === 'error' ? (state.error !== null && state.error !== '' ? state.error : COULD_NOT_COMPLETE) : null;
  if (file === null || file.segments.length === 0) {
    const status = state?.status === 'pending' ? 'pending' : state?.status === 'error' ? 'error' : 'none';
    return { status, segments: [], words: null, wordTiming: 'estimated', localMode: true, failure };
  }
  const segments = file.segments
    .filter((segment) => segment.text.trim() !== '')
    .map((segment) => ({ start: Math.max(0, Math.round(segment.start)), end: Math.max(0, Math.round(segment.end)), text: segment.text.trim() }));
  // The file's words are in milliseconds; the normaliser takes seconds, as the editor's word lists do.
  const seconds = file.words.map((word) => {
    const entry = fields(word);
    return entry === null ? word : { ...entry, start: Number(entry.start) / 1000, end: Number(entry.end) / 1000 };
  });
  const words = file.wordTiming === 'word' ? normalise_transcript_words(seconds, durationMs > 0 ? durationMs : file.durationMs) : [];
  return {
    status: 'done',
    segments,
    words: words.length > 0 ? words : null,
    wordTiming: words.length > 0 ? 'word' : 'estimated',
    localMode: true,
    failure,
  };
}
