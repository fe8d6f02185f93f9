import type { AudioEnvelope } from '../audio/audio_envelope';
import { snap_to_quiet } from '../audio/audio_envelope';
import type { Cut, TimeRange } from '../state/edit_state_types';
import {
  DEFAULT_PADDING_MS,
  DEFAULT_SNAP_WINDOW_MS,
  MIN_CUT_MS,
  NO_TRANSCRIPT_WORDS,
  words_cut_range,
  type TranscriptWord,
  type WordEditContext,
  type WordStatus,
} from './transcript_words';

/** A cut the transcript panel offers. */
export interface CutSuggestion extends TimeRange {
  readonly id: string;
  readonly kind: 'filler' | 'pause';
  readonly label: string;
  readonly wordRange?: readonly [number, number];
}

export interface PauseOptions {
  /** The shortest pause suggested (1000 ms, at least 200). */
  readonly minPauseMs?: number;
  /** Silence left in place when a pause is shortened (300 ms). */
  readonly keptMs?: number;
}

/** Below this RMS level a 10 ms frame counts as silent. */
export const SILENCE_LEVEL = 0.018;

const FILLERS = new Set(['um', 'umm', 'uh', 'uhh', 'uhm', 'er', 'erm', 'ah', 'ahh', 'hmm', 'hm', 'mm', 'mmm']);
const FILLER_SHAPES = [/^u+[hm]+$/, /^h?m{2,}$/, /^e+r+m*$/];

/** A word as transcript searches compare it: lower case, letters, digits, "'" and "-" only, none of those two at its ends. */
export function word_normal_form(text: string): string {
  return text
    .toLowerCase()
    .replace(/[^\p{L}\p{N}'-]+/gu, '')
    .replace(/^['-]+|['-]+$/g, '');
}

export function is_filler_word(text: string): boolean {
  const bare = word_normal_form(text);
  return FILLERS.has(bare) || FILLER_SHAPES.some((shape) => shape.test(bare));
}

/** Runs of kept filler words, each offered as one cut. */
export function filler_suggestions(words: readonly TranscriptWord[], statuses: readonly WordStatus[], context: WordEditContext): CutSuggestion[] {
  if (words.length === 0) throw new Error(NO_TRANSCRIPT_WORDS);
  const suggestions: CutSuggestion[] = [];
  for (let index = 0; index < words.length; index += 1) {
    if (statuses[index] !== 'kept' || !is_filler_word((words[index] as TranscriptWord).text)) continue;
    let last = index;
    while (last + 1 < words.length && statuses[last + 1] === 'kept' && is_filler_word((words[last + 1] as TranscriptWord).text)) last += 1;
    const run = words.slice(index, last + 1);
    suggestions.push({
      id: `filler-${(words[index] as TranscriptWord).start}`,
      kind: 'filler',
      label: run.map((word) => word.text.trim()).join(' '),
      wordRange: [index, last],
      ...words_cut_range(words, index, last, context),
    });
    index = last;
  }
  return suggestions;
}

type Side = 'leading' | 'trailing' | 'both';

/** The cut that shortens a pause [a, b] to about `kept` ms, half of it on each side that has speech. */
export function pause_cut(a: number, b: number, side: Side, kept: number, context: WordEditContext, snapped = true): TimeRange | null {
  const padding = context.paddingMs ?? DEFAULT_PADDING_MS;
  const window = context.windowMs ?? DEFAULT_SNAP_WINDOW_MS;
  const envelope = snapped ? context.envelope : null;
  const half = kept / 2;
  const middle = (a + b) / 2;
  const startMs = side === 'leading' ? a : snap_to_quiet(envelope, a + half, a + padding, middle, window);
  const endMs = side === 'trailing' ? b : snap_to_quiet(envelope, b - half, middle, b - padding, window);
  return endMs - startMs < MIN_CUT_MS ? null : { startMs, endMs };
}

function options_of(options: PauseOptions): { minPause: number; kept: number } {
  const minPause = Math.max(200, options.minPauseMs ?? 1000);
  return { minPause, kept: Math.min(minPause - 100, Math.max(0, options.keptMs ?? 300)) };
}

function covered(cuts: readonly Cut[], a: number, b: number): number {
  return cuts.reduce((sum, cut) => sum + Math.max(0, Math.min(cut.endMs, b) - Math.max(cut.startMs, a)), 0);
}

function pause_suggestion(a: number, b: number, side: Side, cuts: readonly Cut[], context: WordEditContext, options: PauseOptions, snapped: boolean): CutSuggestion | null {
  const { minPause, kept } = options_of(options);
  if (b - a < minPause || covered(cuts, a, b) >= (b - a) / 2) return null;
  const cut = pause_cut(a, b, side, kept, context, snapped);
  if (cut === null) return null;
  return { id: `pause-${Math.round(a)}`, kind: 'pause', label: `${((b - a) / 1000).toFixed(1)}s pause`, ...cut };
}

function trim_of(context: WordEditContext): TimeRange {
  return context.trim ?? { startMs: 0, endMs: context.durationMs };
}

/** Long gaps between the kept words (and before the first and after the last), offered shortened. */
export function pause_suggestions(
  words: readonly TranscriptWord[],
  statuses: readonly WordStatus[],
  cuts: readonly Cut[],
  context: WordEditContext,
  options: PauseOptions = {},
): CutSuggestion[] {
  if (words.length === 0) throw new Error(NO_TRANSCRIPT_WORDS);
  const trim = trim_of(context);
  const kept = words.filter((_, index) => statuses[index] === 'kept');
  const limit = (t: number) => Math.min(trim.endMs, Math.max(trim.startMs, t));
  const gaps: [number, number, Side][] = [];
  const first = kept[0];
  const last = kept[kept.length - 1];
  if (first === undefined || last === undefined) return [];
  gaps.push([trim.startMs, limit(first.start), 'leading']);
  for (let i = 1; i < kept.length; i += 1) gaps.push([limit((kept[i - 1] as TranscriptWord).end), limit((kept[i] as TranscriptWord).start), 'both']);
  gaps.push([limit(last.end), trim.endMs, 'trailing']);
  return gaps.flatMap(([a, b, side]) => pause_suggestion(a, b, side, cuts, context, options, true) ?? []);
}

/** Silent stretches of the audio itself, offered shortened, with their boundaries as found. */
export function silence_pause_suggestions(
  envelope: AudioEnvelope,
  cuts: readonly Cut[],
  context: WordEditContext,
  options: PauseOptions = {},
): CutSuggestion[] {
  const trim = trim_of(context);
  const { minPause } = options_of(options);
  const suggestions: CutSuggestion[] = [];
  const frame = envelope.frameMs;
  let runStart: number | null = null;
  const close = (end: number) => {
    if (runStart === null) return;
    const a = Math.max(trim.startMs, runStart);
    const b = Math.min(trim.endMs, end);
    runStart = null;
    if (b - a < minPause) return;
    const side: Side = a <= trim.startMs ? 'leading' : b >= trim.endMs ? 'trailing' : 'both';
    const suggestion = pause_suggestion(a, b, side, cuts, context, options, false);
    if (suggestion !== null) suggestions.push(suggestion);
  };
  for (let index = 0; index < envelope.values.length; index += 1) {
    const silent = (envelope.values[index] as number) < SILENCE_LEVEL;
    if (silent && runStart === null) runStart = index * frame;
    if (!silent) close(index * frame);
  }
  close(Math.min(envelope.durationMs, envelope.values.length * frame));
  return suggestions;
}
