// Editing by transcript: words and phrases cut or brought back, fillers and long pauses removed.
import { seconds_text } from '../../edit_model/audio/audio_inputs';
import type { Cut } from '../../edit_model/state/edit_state_types';
import { cut_code_points } from '../../edit_model/state/edit_values';
import { filler_suggestions, pause_suggestions, word_normal_form } from '../../edit_model/transcript/transcript_suggestions';
import {
  delete_words,
  restore_words,
  word_statuses,
  type TranscriptWord,
  type WordEditContext,
} from '../../edit_model/transcript/transcript_words';
import { read_flag, read_number, read_text, type OperationInput } from './edit_arguments';
import { McpEditError } from './edit_error';
import { with_state, type EditContext, type EditOperation, type WorkingEdit } from './edit_operation';
import { with_cuts } from './cut_operations';

export const NO_TRANSCRIPT = 'This video has no transcript yet. Transcribe it in the editor first.';
export const ESTIMATED_WORD_TIMES =
  'This transcript only has estimated word times, so cuts would land mid-word. Re-transcribe it in the editor (Re-transcribe for word timings), then try again.';

function timed_words(context: EditContext): readonly TranscriptWord[] {
  if (context.words === null || context.words.length === 0) throw new McpEditError(NO_TRANSCRIPT);
  if (context.wordTiming !== 'word') throw new McpEditError(ESTIMATED_WORD_TIMES);
  return context.words;
}

function word_context(edit: WorkingEdit, context: EditContext): WordEditContext {
  return { durationMs: context.durationMs, trim: edit.editState.trim };
}

function word_span(input: OperationInput, words: readonly TranscriptWord[]): [number, number] {
  const bounds = { min: 0, max: words.length - 1, integer: true };
  const from = read_number(input, 'fromIndex', bounds);
  if (from === undefined) throw new McpEditError('fromIndex is required');
  const to = read_number(input, 'toIndex', bounds) ?? from;
  if (to < from) throw new McpEditError('toIndex must not be before fromIndex');
  return [from, to];
}

/** The words of a span for a summary, cut to 117 characters and "…" past 120. */
function words_text(words: readonly TranscriptWord[], from: number, to: number): string {
  const text = words.slice(from, to + 1).map((word) => word.text.trim()).join(' ');
  return text.length > 120 ? `${cut_code_points(text, 117)}…` : text;
}

function with_cut_list(edit: WorkingEdit, cuts: readonly Cut[]): WorkingEdit {
  return with_state(edit, { ...edit.editState, cuts: [...cuts] });
}

/** The cut list with each span deleted, every one with a cut id of its own. */
function deleted_spans(edit: WorkingEdit, spans: readonly (readonly [number, number])[], words: readonly TranscriptWord[], context: EditContext, prefix: string): Cut[] {
  let cuts: readonly Cut[] = edit.editState.cuts;
  for (const [from, to] of spans) cuts = delete_words(cuts, words, from, to, word_context(edit, context), context.makeId(prefix));
  return [...cuts];
}

const delete_transcript_words: EditOperation = (edit, input, context) => {
  const words = timed_words(context);
  const [from, to] = word_span(input, words);
  const cuts = deleted_spans(edit, [[from, to]], words, context, 'cut');
  return { project: with_cut_list(edit, cuts), summary: `Deleted words ${from}–${to}: "${words_text(words, from, to)}"` };
};

const restore_transcript_words: EditOperation = (edit, input, context) => {
  const words = timed_words(context);
  const [from, to] = word_span(input, words);
  const cuts = restore_words(edit.editState.cuts, words, from, to, word_context(edit, context), () => context.makeId('cut'));
  return { project: with_cut_list(edit, cuts), summary: `Restored words ${from}–${to}: "${words_text(words, from, to)}"` };
};

/** The starting indexes of every run of words equal to the phrase's parts, overlapping runs included. */
function phrase_matches(words: readonly TranscriptWord[], parts: readonly string[]): number[] {
  const forms = words.map((word) => word_normal_form(word.text));
  const matches: number[] = [];
  for (let start = 0; start + parts.length <= forms.length; start += 1) {
    if (parts.every((part, offset) => forms[start + offset] === part)) matches.push(start);
  }
  return matches;
}

const delete_transcript_phrase: EditOperation = (edit, input, context) => {
  const words = timed_words(context);
  const phrase = read_text(input, 'phrase');
  if (phrase === undefined) throw new McpEditError('phrase is required');
  const occurrence = read_number(input, 'occurrence', { min: 1, integer: true });
  const all = read_flag(input, 'all') === true;
  const parts = phrase.split(/\s+/).map(word_normal_form).filter((part) => part !== '');
  const matches = parts.length > 0 ? phrase_matches(words, parts) : [];
  if (matches.length === 0) throw new McpEditError(`"${phrase}" does not appear in the transcript. Use get_transcript to check the exact words.`);
  let chosen: number[];
  if (all) chosen = matches;
  else if (occurrence !== undefined) {
    const match = matches[occurrence - 1];
    if (match === undefined) throw new McpEditError(`"${phrase}" appears ${matches.length} time(s); occurrence ${occurrence} does not exist`);
    chosen = [match];
  } else if (matches.length === 1) chosen = matches;
  else {
    const places = matches.slice(0, 10).map((index, k) => `#${k + 1} at word ${index} (${seconds_text((words[index] as TranscriptWord).start)})`);
    throw new McpEditError(`"${phrase}" appears ${matches.length} times: ${places.join(', ')}. Pass occurrence (1-based) or all: true.`);
  }
  const spans = chosen.map((start) => [start, start + parts.length - 1] as const);
  const cuts = deleted_spans(edit, spans, words, context, 'cut');
  const summary = chosen.length === 1 ? `Deleted "${phrase}" at word ${chosen[0]}` : `Deleted "${phrase}" ${chosen.length} times`;
  return { project: with_cut_list(edit, cuts), summary };
};

const remove_filler_words: EditOperation = (edit, _input, context) => {
  const words = timed_words(context);
  const state = edit.editState;
  const statuses = word_statuses(words, state.cuts, state.trim);
  const groups = filler_suggestions(words, statuses, word_context(edit, context));
  if (groups.length === 0) return { project: edit, summary: 'No filler words found' };
  const result = with_cuts(edit, groups.map((group) => ({ id: context.makeId('filler'), startMs: group.startMs, endMs: group.endMs })));
  const labels = groups.slice(0, 20).map((group) => group.label);
  return { project: result.edit, summary: `Removed ${groups.length} filler word(s): ${labels.join(', ')}` };
};

const shorten_pauses: EditOperation = (edit, input, context) => {
  const words = timed_words(context);
  const minPauseMs = read_number(input, 'minPauseMs', { min: 200, max: 30000 }) ?? 1000;
  const keptMs = read_number(input, 'keptMs', { min: 0, max: 5000 }) ?? 300;
  const state = edit.editState;
  const statuses = word_statuses(words, state.cuts, state.trim);
  const pauses = pause_suggestions(words, statuses, state.cuts, word_context(edit, context), { minPauseMs, keptMs });
  if (pauses.length === 0) return { project: edit, summary: 'No pauses long enough to shorten' };
  const removed = pauses.reduce((sum, pause) => sum + (pause.endMs - pause.startMs), 0);
  const result = with_cuts(edit, pauses.map((pause) => ({ id: context.makeId('pause'), startMs: pause.startMs, endMs: pause.endMs })));
  return { project: result.edit, summary: `Shortened ${pauses.length} pause(s), removing ${seconds_text(removed)}` };
};

export const TRANSCRIPT_OPERATIONS = {
  delete_transcript_words,
  delete_transcript_phrase,
  restore_transcript_words,
  remove_filler_words,
  shorten_pauses,
} as const;
