import { is_finite_number, is_record } from '../state/edit_values';
import { normalize_caption_cues, type Cue, type CueWord } from './caption_cues';

export interface TranscriptSegment {
  readonly start: number;
  readonly end: number;
  readonly text: string;
}

const MAX_SEGMENT_WORDS = 500;
const MAX_TRANSCRIPT_WORDS = 60_000;
const MAX_WORD_CHARS = 100;

/** One cue per segment ("caption-{n}"), each word going to the last segment that starts at or before it. */
export function cues_from_transcript(segments: readonly TranscriptSegment[], durationMs: number, words?: readonly CueWord[]): Cue[] {
  const owned = segments.map(() => [] as CueWord[]);
  for (const word of words ?? []) {
    let owner = 0;
    segments.forEach((segment, index) => {
      if (segment.start <= word.startMs) owner = index;
    });
    owned[owner]?.push({ text: word.text, startMs: word.startMs, endMs: word.endMs });
  }
  const cues = segments.map((segment, index) => ({
    id: `caption-${index + 1}`,
    startMs: segment.start,
    endMs: segment.end,
    text: segment.text,
    ...(owned[index]!.length > 0 ? { words: owned[index] } : {}),
  }));
  return normalize_caption_cues(cues, durationMs);
}

/** Words spread evenly over each segment, for transcripts without word timings. */
export function estimated_words(segments: readonly TranscriptSegment[]): CueWord[] {
  return segments.flatMap((segment) => {
    const texts = segment.text.split(/\s+/).filter((text) => text !== '').slice(0, MAX_SEGMENT_WORDS);
    const part = Math.max(0, segment.end - segment.start) / texts.length;
    return texts.map((text, index) => ({
      text,
      startMs: Math.round(segment.start + part * index),
      endMs: index === texts.length - 1 ? segment.end : Math.round(segment.start + part * (index + 1)),
    }));
  });
}

function seconds_to_ms(value: unknown): number | null {
  if (!is_finite_number(value)) return null;
  return Math.max(0, Math.round(value * 1000));
}

/** A transcript's word timings (seconds) as words in ms, in order and never overlapping. */
export function read_transcript_words(entries: readonly unknown[], durationMs: number): CueWord[] {
  const limit = durationMs > 0 ? durationMs : Number.POSITIVE_INFINITY;
  const words = entries.slice(0, MAX_TRANSCRIPT_WORDS).flatMap((entry) => {
    if (!is_record(entry)) return [];
    const raw = typeof entry.word === 'string' ? entry.word : typeof entry.text === 'string' ? entry.text : '';
    const text = Array.from(raw.trim()).slice(0, MAX_WORD_CHARS).join('');
    const start = seconds_to_ms(entry.start);
    const end = seconds_to_ms(entry.end);
    if (text === '' || start === null || end === null) return [];
    const startMs = Math.min(start, limit);
    return [{ text, startMs, endMs: Math.min(Math.max(end, startMs), limit) }];
  });
  words.sort((a, b) => a.startMs - b.startMs || a.endMs - b.endMs);
  for (let index = 1; index < words.length; index += 1) {
    const previous = words[index - 1]!;
    const word = words[index]!;
    if (word.startMs < previous.endMs) words[index - 1] = { ...previous, endMs: Math.max(previous.startMs, word.startMs) };
  }
  return words;
}
