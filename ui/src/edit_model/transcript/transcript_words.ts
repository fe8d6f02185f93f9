import type { AudioEnvelope } from '../audio/audio_envelope';
import { snap_to_quiet } from '../audio/audio_envelope';
import type { Cut, TimeRange } from '../state/edit_state_types';
import { merge_touching } from '../state/timed_normalize';

/** A word of the transcript, in source milliseconds. */
export interface TranscriptWord {
  readonly start: number;
  readonly end: number;
  readonly text: string;
}

export type WordStatus = 'kept' | 'cut' | 'trimmed';

/** What the word operations need of the edit and its audio. */
export interface WordEditContext {
  readonly durationMs: number;
  readonly envelope?: AudioEnvelope | null;
  /** Space kept around spoken words (40 ms). */
  readonly paddingMs?: number;
  /** How far a boundary may move to find quiet (120 ms). */
  readonly windowMs?: number;
  readonly trim?: TimeRange;
}

export const NO_TRANSCRIPT_WORDS = 'There are no transcript words to edit';
export const MIN_CUT_MS = 100;
export const DEFAULT_PADDING_MS = 40;
export const DEFAULT_SNAP_WINDOW_MS = 120;

const padding_of = (context: WordEditContext) => context.paddingMs ?? DEFAULT_PADDING_MS;
const window_of = (context: WordEditContext) => context.windowMs ?? DEFAULT_SNAP_WINDOW_MS;

/** Cuts sorted, with overlapping or touching ones joined into the earlier one; empty ones go. */
export function merge_cuts(cuts: readonly Cut[]): Cut[] {
  return merge_touching(cuts).map(({ id, startMs, endMs }) => ({ id, startMs, endMs }));
}

function overlap(a: TimeRange, from: number, to: number): number {
  return Math.max(0, Math.min(a.endMs, to) - Math.max(a.startMs, from));
}

/** Each word kept, cut (cuts cover half of it) or trimmed (less than half inside the range). */
export function word_statuses(words: readonly TranscriptWord[], cuts: readonly Cut[], range: TimeRange): WordStatus[] {
  const merged = merge_cuts(cuts);
  return words.map((word) => {
    const end = word.end > word.start ? word.end : word.start + 1;
    const half = (end - word.start) / 2;
    if (overlap(range, word.start, end) < half) return 'trimmed';
    const covered = merged.reduce((sum, cut) => sum + overlap(cut, word.start, end), 0);
    return covered >= half ? 'cut' : 'kept';
  });
}

/** The index of the last word that starts at or before t; −1 when none does. */
export function word_at(words: readonly TranscriptWord[], t: number): number {
  let low = 0;
  let high = words.length - 1;
  let found = -1;
  while (low <= high) {
    const middle = (low + high) >> 1;
    if ((words[middle] as TranscriptWord).start <= t) {
      found = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return found;
}

function selection(words: readonly TranscriptWord[], first: number, last: number): [number, number] {
  if (words.length === 0) throw new Error(NO_TRANSCRIPT_WORDS);
  const clamp = (index: number) => Math.min(words.length - 1, Math.max(0, Math.round(Number.isFinite(index) ? index : 0)));
  const [a, b] = [clamp(first), clamp(last)];
  return a <= b ? [a, b] : [b, a];
}

function bounds(low: number, high: number, gap_from: number, gap_to: number): [number, number] {
  if (low <= high) return [low, high];
  const middle = (gap_from + gap_to) / 2;
  return [middle, middle];
}

/** The source range that removes words first..last with the space around them, in quiet moments. */
export function words_cut_range(words: readonly TranscriptWord[], first: number, last: number, context: WordEditContext): TimeRange {
  const padding = padding_of(context);
  const previous = words[first - 1];
  const next = words[last + 1];
  const S = (words[first] as TranscriptWord).start;
  const E = (words[last] as TranscriptWord).end;
  const [startLow, startHigh] = previous === undefined ? [0, S] : bounds(previous.end + padding, S, previous.end, S);
  const [endLow, endHigh] = next === undefined ? [E, context.durationMs] : bounds(E, next.start - padding, E, next.start);
  let startMs = snap_to_quiet(context.envelope, S - padding, startLow, startHigh, window_of(context));
  let endMs = snap_to_quiet(context.envelope, E + padding, endLow, endHigh, window_of(context));
  if (endMs - startMs < MIN_CUT_MS) {
    endMs = Math.min(context.durationMs, startMs + MIN_CUT_MS);
    startMs = Math.max(0, endMs - MIN_CUT_MS);
  }
  return { startMs, endMs };
}

function status_range(words: readonly TranscriptWord[], context: WordEditContext): TimeRange {
  return { startMs: 0, endMs: Math.max(context.durationMs, (words[words.length - 1] as TranscriptWord).end) };
}

/** The cuts with words first..last removed; a deletion next to an earlier one joins it. */
export function delete_words(
  cuts: readonly Cut[],
  words: readonly TranscriptWord[],
  first: number,
  last: number,
  context: WordEditContext,
  new_cut_id: string,
): Cut[] {
  let [from, to] = selection(words, first, last);
  const statuses = word_statuses(words, cuts, status_range(words, context));
  while (from > 0 && statuses[from - 1] === 'cut') from -= 1;
  while (to < words.length - 1 && statuses[to + 1] === 'cut') to += 1;
  return merge_cuts([...cuts, { id: new_cut_id, ...words_cut_range(words, from, to, context) }]);
}

/** The cuts with words first..last brought back; a cut split in two gives its later part a new id. */
export function restore_words(
  cuts: readonly Cut[],
  words: readonly TranscriptWord[],
  first: number,
  last: number,
  context: WordEditContext,
  make_id: () => string,
): Cut[] {
  const [from, to] = selection(words, first, last);
  const padding = padding_of(context);
  const window = window_of(context);
  const previous = words[from - 1];
  const next = words[to + 1];
  const S = (words[from] as TranscriptWord).start;
  const E = (words[to] as TranscriptWord).end;
  const gapStart = previous?.end ?? 0;
  const gapEnd = next?.start ?? context.durationMs;
  const [startLow, startHigh] = bounds(gapStart, S - padding, gapStart, S);
  const [endLow, endHigh] = bounds(E + padding, gapEnd, E, gapEnd);
  const restoreStart = Math.max(0, snap_to_quiet(context.envelope, S - padding, startLow, startHigh, window));
  const restoreEnd = Math.min(context.durationMs, snap_to_quiet(context.envelope, E + padding, endLow, endHigh, window));
  const pieces: Cut[] = [];
  for (const cut of merge_cuts(cuts)) {
    if (cut.endMs <= restoreStart || cut.startMs >= restoreEnd) {
      pieces.push(cut);
      continue;
    }
    const keepsLeft = previous !== undefined && cut.startMs < previous.end;
    const keepsRight = next !== undefined && cut.endMs > next.start;
    if (keepsLeft) pieces.push({ id: cut.id, startMs: cut.startMs, endMs: restoreStart });
    if (keepsRight) pieces.push({ id: keepsLeft ? make_id() : cut.id, startMs: restoreEnd, endMs: cut.endMs });
  }
  return merge_cuts(pieces).filter((cut) => cut.endMs - cut.startMs >= MIN_CUT_MS);
}
