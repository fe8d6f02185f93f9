import type { TimeRange } from '../state/edit_state_types';
import { MAX_TEXT_OVERLAYS } from '../state/text_overlay_normalize';
import { edited_to_source_ms, type EditTimelineMap, source_to_edited_ms } from '../tracks/edit_timeline';
import { type ChecklistItem, type CueTime, scriptWords } from './teleprompter_script';

// Turning ticked script items into timed titles: their text, their length, and where in the edit
// each one starts: where its words are spoken, where the prompter reached it, or spread out.

export type TitlePlacement = 'auto' | 'even' | 'playhead';

export const TOO_SHORT_FOR_TITLES = 'This recording is too short for titles.';
const MAX_TITLE_CHARS = 100;
const SHORTEST_TITLE_MS = 600;
const GAP_BEFORE_NEXT_MS = 100;
const LAST_ANCHOR_ROOM_MS = 300;
const WORDS_MATCHED = 8;
const EXTRA_TRANSCRIPT_WORDS = 3;
const MATCH_SCORE = 0.6;

/** A heading whole; another item's first sentence; at most 100 characters. */
export function title_text(item: Pick<ChecklistItem, 'text' | 'kind'>): string {
  const text = item.kind === 'heading' ? item.text.trim() : (/^.*?[.!?](?=\s)/su.exec(item.text.trim())?.[0] ?? item.text.trim());
  return text.length > MAX_TITLE_CHARS ? `${text.slice(0, MAX_TITLE_CHARS - 1).trimEnd()}…` : text;
}

/** How long a title shows: 1.2 s and 0.35 s a word, within 2 to 5 s. */
export function title_length_ms(text: string): number {
  return Math.min(5000, Math.max(2000, 1200 + 350 * scriptWords(text).length));
}

/** The sentence refusing more titles than the editor holds; null when they fit. */
export function titles_limit_error(existing: number, adding: number): string | null {
  if (existing + adding <= MAX_TEXT_OVERLAYS) return null;
  return `The editor holds up to ${MAX_TEXT_OVERLAYS} text items. Tick ${Math.max(0, MAX_TEXT_OVERLAYS - existing)} or fewer.`;
}

export interface SpokenWord {
  readonly start: number;
  readonly text: string;
}

export interface TitlePlacementInput {
  readonly map: EditTimelineMap;
  /** The playhead in edited time; null when unknown. */
  readonly playheadEditedMs: number | null;
  /** The transcript's words in source time; null without a transcript. */
  readonly words: readonly SpokenWord[] | null;
  readonly cueTimes: readonly CueTime[];
}

export type AnchorSource = 'spoken' | 'prompter' | 'spread';

export interface PlacedTitle extends TimeRange {
  readonly item: ChecklistItem;
  readonly text: string;
  readonly anchor: AnchorSource;
}

interface Token {
  readonly word: string;
  readonly start: number;
}

function tokens_of(words: readonly SpokenWord[]): Token[] {
  return words.flatMap((word) => scriptWords(word.text).map((said) => ({ word: said, start: word.start })));
}

/** Where an item's words start in the transcript from token `from` on, as a token index and the next search start. */
function find_spoken(item: ChecklistItem, tokens: readonly Token[], from: number): { readonly at: number; readonly next: number } | null {
  const wanted = scriptWords(item.text).slice(0, WORDS_MATCHED);
  const count = wanted.length;
  if (count === 0) return null;
  let best: { score: number; at: number; next: number } | null = null;
  for (let candidate = from; candidate < tokens.length; candidate += 1) {
    const first = (tokens[candidate] as Token).word;
    const startsAt = first === wanted[0] ? 0 : count >= 3 && first === wanted[1] ? 1 : -1;
    if (startsAt < 0) continue;
    let skipped = startsAt;
    let matched = 0;
    let index = startsAt;
    let token = candidate;
    const end = Math.min(tokens.length, candidate + count + EXTRA_TRANSCRIPT_WORDS);
    while (index < count && token < end) {
      const said = (tokens[token] as Token).word;
      if (said === wanted[index]) {
        matched += 1;
        index += 1;
        token += 1;
      } else if (skipped === 0 && said === wanted[index + 1]) {
        skipped = 1;
        index += 1;
      } else {
        token += 1;
      }
    }
    const score = matched / count;
    if (matched >= Math.min(2, count) && score >= MATCH_SCORE && (best === null || score > best.score)) best = { score, at: candidate, next: token };
    if (best?.score === 1) break;
  }
  return best === null ? null : { at: best.at, next: best.next };
}

/** Each item's anchor in edited time, or null, and what gave it. */
function anchors(items: readonly ChecklistItem[], input: TitlePlacementInput, spoken: boolean): { ms: number | null; source: AnchorSource }[] {
  const E = input.map.durationMs;
  const tokens = spoken && input.words !== null ? tokens_of(input.words) : [];
  const cues = new Map(input.cueTimes.map((cue) => [cue.key, cue.ms]));
  let from = 0;
  let previous = -Infinity;
  return items.map((item) => {
    let ms: number | null = null;
    let source: AnchorSource = 'spread';
    const found = spoken ? find_spoken(item, tokens, from) : null;
    if (found !== null) {
      from = found.next;
      ms = source_to_edited_ms(input.map, (tokens[found.at] as Token).start);
      source = 'spoken';
    } else if (spoken) {
      const cue = cues.get(item.key) ?? cues.get(item.anchorKey);
      if (cue !== undefined) {
        ms = source_to_edited_ms(input.map, cue);
        source = 'prompter';
      }
    }
    if (ms === null || ms <= previous || ms >= E - LAST_ANCHOR_ROOM_MS) return { ms: null, source: 'spread' };
    previous = ms;
    return { ms, source };
  });
}

/** Starts for items without an anchor, spread linearly between the anchors around them; the end counts as E. */
function spread(starts: readonly (number | null)[], E: number): number[] {
  const filled = [...starts];
  if (filled[0] === null || filled[0] === undefined) filled[0] = 0;
  let last = 0;
  for (let index = 1; index <= filled.length; index += 1) {
    const value = index === filled.length ? E : filled[index];
    if (value === null || value === undefined) continue;
    const from = filled[last] as number;
    for (let between = last + 1; between < index; between += 1) filled[between] = from + ((value - from) * (between - last)) / (index - last);
    last = index;
  }
  return filled as number[];
}

function playhead_starts(lengths: readonly number[], input: TitlePlacementInput): { starts: number[]; lengths: number[] } {
  const E = input.map.durationMs;
  let start = Math.min(E, Math.max(0, input.playheadEditedMs ?? 0));
  if (E - start < lengths.length * SHORTEST_TITLE_MS) start = Math.max(0, E - lengths.length * SHORTEST_TITLE_MS);
  const total = lengths.reduce((sum, length) => sum + length, 0);
  const scale = Math.min(1, (E - start) / total);
  const scaled = lengths.map((length) => Math.max(SHORTEST_TITLE_MS, length * scale));
  const starts: number[] = [];
  for (const length of scaled) {
    starts.push(start);
    start += length;
  }
  return { starts, lengths: scaled };
}

/**
 * The ticked items as titles in source time, in order; none when there are no items. Fails with
 * the sentence when the edit is shorter than one title.
 */
export function place_titles(items: readonly ChecklistItem[], placement: TitlePlacement, input: TitlePlacementInput): PlacedTitle[] | { readonly error: string } {
  const E = input.map.durationMs;
  if (items.length === 0) return [];
  if (E < SHORTEST_TITLE_MS) return { error: TOO_SHORT_FOR_TITLES };
  const texts = items.map(title_text);
  let lengths = texts.map(title_length_ms);
  let starts: number[];
  let sources: AnchorSource[] = items.map(() => 'spread');
  if (placement === 'playhead') {
    ({ starts, lengths } = playhead_starts(lengths, input));
  } else {
    const found = anchors(items, input, placement === 'auto');
    sources = found.map((anchor) => anchor.source);
    starts = spread(
      found.map((anchor) => anchor.ms),
      E,
    );
  }
  const clamped = starts.map((start) => Math.min(E - SHORTEST_TITLE_MS, Math.max(0, Math.round(start))));
  return items.map((item, index) => {
    const start = clamped[index] as number;
    const next = clamped[index + 1] ?? Infinity;
    const end = Math.min(E, Math.max(start + SHORTEST_TITLE_MS, Math.min(start + (lengths[index] as number), next - GAP_BEFORE_NEXT_MS, E)));
    const startMs = edited_to_source_ms(input.map, start, 'forward');
    const endMs = Math.max(startMs + 100, edited_to_source_ms(input.map, end, 'backward'));
    return { item, text: texts[index] as string, anchor: sources[index] as AnchorSource, startMs, endMs };
  });
}

/** "Added {n} title{s}.", with where they were anchored when placed where spoken. */
export function titles_added_text(titles: readonly PlacedTitle[], placement: TitlePlacement): string {
  const count = titles.length;
  const head = `Added ${count} title${count === 1 ? '' : 's'}`;
  if (placement !== 'auto') return `${head}.`;
  const spoken = titles.filter((title) => title.anchor === 'spoken').length;
  const prompter = titles.filter((title) => title.anchor === 'prompter').length;
  const parts = [...(spoken > 0 ? [`${spoken} where spoken`] : []), ...(prompter > 0 ? [`${prompter} where the prompter reached ${prompter === 1 ? 'it' : 'them'}`] : [])];
  return parts.length === 0 ? `${head}.` : `${head} (${parts.join(', ')}).`;
}

/** Word times estimated from segments: each segment's words spread evenly over it. */
export function estimated_words(segments: readonly { readonly start: number; readonly end: number; readonly text: string }[]): SpokenWord[] {
  return segments.flatMap((segment) => {
    const said = segment.text.split(/\s+/).filter((word) => word !== '');
    const step = said.length === 0 ? 0 : Math.max(0, segment.end - segment.start) / said.length;
    return said.map((text, index) => ({ text, start: Math.round(segment.start + step * index) }));
  });
}

/** The explanation under "Place titles". */
export function placement_text(placement: TitlePlacement, transcript: 'word' | 'estimated' | null, hasCues: boolean): string {
  if (placement === 'playhead') return 'Titles play one after another from the playhead.';
  if (placement === 'even') return 'Titles are spread evenly across the edited video.';
  if (transcript === null) {
    return hasCues ? 'No transcript yet, so titles start where the prompter reached each item while recording.' : 'No transcript or prompter timing yet, so titles are spread evenly.';
  }
  const timing = transcript === 'word' ? 'word timings' : 'estimated from the transcript';
  return `Each title starts where its words are spoken (${timing})${hasCues ? ', then where the prompter reached it' : ''}. Unmatched items are spaced between them.`;
}
