import type { AudioEnvelope } from '../audio/audio_envelope';
import type { Cut, TimeRange } from '../state/edit_state_types';
import { MAX_CUTS } from '../state/timed_normalize';
import { type CutSuggestion, filler_suggestions, pause_suggestions, silence_pause_suggestions } from './transcript_suggestions';
import { delete_words, merge_cuts, restore_words, type TranscriptWord, type WordEditContext, type WordStatus } from './transcript_words';

// What the transcript tool does with words: selecting them, finding them, and turning a selection
// or a list of fillers and pauses into the edit's cuts, always within the cut limit.

export const WORD_CUT_LIMIT = 'A video can have up to 100 cuts. Restore some cuts or remove fewer items.';
export const ALREADY_CUT = 'These words are already cut. Use Restore to bring them back.';
export const NOTHING_TO_REMOVE = 'Nothing to remove with these settings.';
export const PAUSES_NEED_TIMINGS = 'Pause detection needs word timings or readable recording audio';

/** A run of words chosen in the transcript: the one pressed first and the one the pointer reached. */
export interface WordSelection {
  readonly anchor: number;
  readonly focus: number;
}

/** The first and last index of a selection, in order. */
export function selected_span(selection: WordSelection): readonly [number, number] {
  return selection.anchor <= selection.focus ? [selection.anchor, selection.focus] : [selection.focus, selection.anchor];
}

/** A press on word `index`: a new selection, or with Shift the current one stretched to it. */
export function press_word(selection: WordSelection | null, index: number, extend: boolean): WordSelection {
  return extend && selection !== null ? { anchor: selection.anchor, focus: index } : { anchor: index, focus: index };
}

/** The selection's moving end stepped by `delta` words, kept inside the transcript. */
export function move_focus(selection: WordSelection, delta: number, wordCount: number): WordSelection {
  return { anchor: selection.anchor, focus: Math.min(wordCount - 1, Math.max(0, selection.focus + delta)) };
}

/** "{n} word{s} selected", or how to select when nothing is. */
export function selection_text(selection: WordSelection | null): string {
  if (selection === null) return 'Drag or Shift-click to select';
  const [first, last] = selected_span(selection);
  const count = last - first + 1;
  return `${count} word${count === 1 ? '' : 's'} selected`;
}

/** A word's text as search compares it: no accents, no apostrophes, lower case, letters and digits only. */
export function search_text(text: string): string {
  return text
    .normalize('NFKD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase()
    .replace(/['’]/g, '')
    .replace(/[^\p{L}\p{N}]+/gu, '');
}

/** The indexes of the words whose text holds the query; none for an empty query. */
export function search_words(words: readonly TranscriptWord[], query: string): number[] {
  const wanted = search_text(query);
  if (wanted === '') return [];
  const found: number[] = [];
  words.forEach((word, index) => {
    if (search_text(word.text).includes(wanted)) found.push(index);
  });
  return found;
}

/** The match after the selection's end, or the first one when none follows. */
export function next_match(matches: readonly number[], selection: WordSelection | null): number | null {
  if (matches.length === 0) return null;
  const after = selection === null ? -1 : selected_span(selection)[1];
  return matches.find((index) => index > after) ?? (matches[0] as number);
}

/** The source range a selection plays, from its first word's start to its last word's end. */
export function selection_range(words: readonly TranscriptWord[], selection: WordSelection): TimeRange {
  const [first, last] = selected_span(selection);
  return { startMs: (words[first] as TranscriptWord).start, endMs: (words[last] as TranscriptWord).end };
}

export type CutChange = { readonly cuts: Cut[] } | { readonly error: string };

function within_limit(cuts: Cut[]): CutChange {
  return cuts.length > MAX_CUTS ? { error: WORD_CUT_LIMIT } : { cuts };
}

/** The cuts with the selected words removed; refused when every one is cut already or past the limit. */
export function cut_selection(
  cuts: readonly Cut[],
  words: readonly TranscriptWord[],
  statuses: readonly WordStatus[],
  selection: WordSelection,
  context: WordEditContext,
  new_cut_id: string,
): CutChange {
  const [first, last] = selected_span(selection);
  if (!statuses.slice(first, last + 1).includes('kept')) return { error: ALREADY_CUT };
  return within_limit(delete_words(cuts, words, first, last, context, new_cut_id));
}

/** The cuts with the selected words brought back; refused when splitting a cut would pass the limit. */
export function restore_selection(cuts: readonly Cut[], words: readonly TranscriptWord[], selection: WordSelection, context: WordEditContext, make_id: () => string): CutChange {
  const [first, last] = selected_span(selection);
  return within_limit(restore_words(cuts, words, first, last, context, make_id));
}

/** The ticked candidates added as cuts. */
export function remove_candidates(cuts: readonly Cut[], candidates: readonly CutSuggestion[], make_id: () => string): CutChange {
  return within_limit(merge_cuts([...cuts, ...candidates.map((candidate) => ({ id: make_id(), startMs: candidate.startMs, endMs: candidate.endMs }))]));
}

export interface CleanupOptions {
  readonly fillers: boolean;
  readonly pausesLongerThanMs: number;
}

export const MIN_PAUSE_SECONDS = 0.3;
export const MAX_PAUSE_SECONDS = 10;
export const DEFAULT_PAUSE_SECONDS = 1;

/**
 * Fillers and long pauses to cut, sorted by time: from word timings when there are any, else
 * pauses from the recording's audio; a sentence when neither can be read.
 */
export function cleanup_candidates(
  words: readonly TranscriptWord[] | null,
  statuses: readonly WordStatus[],
  cuts: readonly Cut[],
  envelope: AudioEnvelope | null,
  context: WordEditContext,
  options: CleanupOptions,
): CutSuggestion[] | { readonly error: string } {
  const pauses = { minPauseMs: options.pausesLongerThanMs };
  let found: CutSuggestion[];
  if (words !== null && words.length > 0) {
    found = [...(options.fillers ? filler_suggestions(words, statuses, context) : []), ...pause_suggestions(words, statuses, cuts, context, pauses)];
  } else if (envelope !== null) {
    found = silence_pause_suggestions(envelope, cuts, context, pauses);
  } else {
    return { error: PAUSES_NEED_TIMINGS };
  }
  return found.sort((a, b) => a.startMs - b.startMs);
}

/** The seconds a list of candidates takes out. */
export function removed_seconds(candidates: readonly TimeRange[]): number {
  return candidates.reduce((sum, candidate) => sum + (candidate.endMs - candidate.startMs), 0) / 1000;
}

/** Which paragraph (transcript segment) each word belongs to: the last segment starting at or before it. */
export function word_paragraphs(words: readonly TranscriptWord[], segmentStarts: readonly number[]): number[] {
  let segment = 0;
  return words.map((word) => {
    while (segment + 1 < segmentStarts.length && (segmentStarts[segment + 1] as number) <= word.start) segment += 1;
    return segment;
  });
}
