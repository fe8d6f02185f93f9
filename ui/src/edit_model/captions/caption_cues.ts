import { cut_code_points, is_finite_number, is_record } from '../state/edit_values';

export interface CueWord {
  readonly text: string;
  readonly startMs: number;
  readonly endMs: number;
}

/** A caption cue as every reader of a caption track normalises it. */
export interface Cue {
  readonly id: string;
  readonly text: string;
  readonly startMs: number;
  readonly endMs: number;
  readonly words: readonly CueWord[];
}

const MAX_CUES = 2000;
const MAX_ID_CHARS = 80;
const MAX_TEXT_CHARS = 1000;
const MAX_WORDS = 500;
const MAX_WORD_CHARS = 100;
const MIN_CUE_MS = 50;

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

function number_of(value: unknown): number {
  return is_finite_number(value) ? value : 0;
}

/** Words over a span in equal parts, the last one ending exactly at the span's end. */
export function spread_words(texts: readonly string[], startMs: number, endMs: number): CueWord[] {
  const part = (endMs - startMs) / texts.length;
  return texts.map((text, index) => ({ text, startMs: startMs + index * part, endMs: index === texts.length - 1 ? endMs : startMs + (index + 1) * part }));
}

function read_words(value: unknown, startMs: number, endMs: number): CueWord[] {
  if (!Array.isArray(value)) return [];
  return value.slice(0, MAX_WORDS).flatMap((entry) => {
    if (!is_record(entry) || typeof entry.text !== 'string') return [];
    const text = cut_code_points(entry.text.trim(), MAX_WORD_CHARS);
    const wordStart = is_finite_number(entry.startMs) ? clamp(entry.startMs, startMs, endMs) : startMs;
    const wordEnd = is_finite_number(entry.endMs) ? clamp(entry.endMs, wordStart, endMs) : wordStart;
    return text !== '' && wordEnd > wordStart ? [{ text, startMs: wordStart, endMs: wordEnd }] : [];
  });
}

/**
 * The cues of a caption track for a recording of `durationMs`: ids and texts cleaned, times kept
 * inside the recording, short, empty and repeated cues dropped, words read or spread over the
 * cue, sorted by start, end and id.
 */
export function normalize_caption_cues(value: unknown, durationMs: number): Cue[] {
  const seen = new Set<string>();
  const cues: Cue[] = [];
  for (const entry of Array.isArray(value) ? value.slice(0, MAX_CUES) : []) {
    if (!is_record(entry)) continue;
    const id = cut_code_points(typeof entry.id === 'string' ? entry.id.trim() : '', MAX_ID_CHARS);
    const text = cut_code_points(typeof entry.text === 'string' ? entry.text.replace(/\s+/g, ' ').trim() : '', MAX_TEXT_CHARS);
    if (id === '' || seen.has(id) || text === '') continue;
    const startMs = clamp(number_of(entry.startMs), 0, Math.max(0, durationMs));
    const endMs = clamp(number_of(entry.endMs), startMs, Math.max(0, durationMs));
    if (endMs - startMs < MIN_CUE_MS) continue;
    seen.add(id);
    const words = read_words(entry.words, startMs, endMs);
    cues.push({ id, text, startMs, endMs, words: words.length > 0 ? words : spread_words(text.split(' ').slice(0, MAX_WORDS), startMs, endMs) });
  }
  return cues.sort((a, b) => a.startMs - b.startMs || a.endMs - b.endMs || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
}
