import { cut_utf16 } from './guide_text';
import { mask_sensitive_values } from './sensitive_values';

export interface TranscriptWord {
  readonly start: number;
  readonly end: number;
  readonly text: string;
}

export interface TranscriptChunk {
  readonly start: number;
  readonly end: number;
  readonly text: string;
  readonly words: number;
}

const PAUSE_MS = 1500;
const MAX_WORDS = 40;
const SENTENCE_END = /[.!?…]["'”’)\]]*$/;
const JOIN_GAP_MS = 2000;
const JOINED_LIMIT = 500;

function chunk_of(words: readonly TranscriptWord[]): TranscriptChunk {
  const text = words
    .map((w) => w.text)
    .join(' ')
    .replace(/\s+/g, ' ')
    .replace(/\s+([,.!?;:…])/g, '$1')
    .trim();
  return { start: words[0]?.start ?? 0, end: words.at(-1)?.end ?? 0, text, words: words.length };
}

/** The transcript in chunks that end at pauses, sentence ends, or 40 words. */
export function transcript_chunks(words: readonly TranscriptWord[]): TranscriptChunk[] {
  const kept = words
    .filter((w) => Number.isFinite(w.start) && Number.isFinite(w.end) && w.text.trim() !== '')
    .sort((a, b) => a.start - b.start);
  const chunks: TranscriptChunk[] = [];
  let current: TranscriptWord[] = [];
  for (const word of kept) {
    const last = current.at(-1);
    if (last !== undefined && word.start - last.end >= PAUSE_MS) {
      chunks.push(chunk_of(current));
      current = [];
    }
    current.push(word);
    if (SENTENCE_END.test(word.text.trim()) || current.length === MAX_WORDS) {
      chunks.push(chunk_of(current));
      current = [];
    }
  }
  if (current.length > 0) chunks.push(chunk_of(current));
  return chunks;
}

/** Short neighbouring chunks joined, while the joined text stays within 500 characters. */
export function merge_short_chunks(chunks: readonly TranscriptChunk[]): TranscriptChunk[] {
  const merged: TranscriptChunk[] = [];
  for (const chunk of chunks) {
    const previous = merged.at(-1);
    const text = previous === undefined ? '' : `${previous.text} ${chunk.text}`;
    if (previous !== undefined && (previous.words < 4 || chunk.words < 3) && chunk.start - previous.end < JOIN_GAP_MS && text.length <= JOINED_LIMIT) {
      merged[merged.length - 1] = { start: previous.start, end: chunk.end, text, words: previous.words + chunk.words };
    } else {
      merged.push(chunk);
    }
  }
  return merged;
}

/** What was said around a moment, sensitive values masked, cut to `limit` at a word. */
export function transcript_note_at(chunks: readonly TranscriptChunk[], time: number, limit = 500): string {
  const chunk =
    chunks.find((c) => c.start <= time && time <= c.end) ??
    [...chunks].reverse().find((c) => c.end < time && time - c.end <= 4000) ??
    chunks.find((c) => c.start > time && c.start - time <= 2000);
  if (chunk === undefined) return '';
  const text = mask_sensitive_values(chunk.text);
  if (text.length <= limit) return text;
  const cut = cut_utf16(text, limit - 1);
  const space = cut.lastIndexOf(' ');
  return `${space > limit * 0.6 ? cut.slice(0, space) : cut}…`;
}
