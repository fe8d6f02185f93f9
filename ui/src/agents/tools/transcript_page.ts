import type { TimedText } from '../../edit_model/transcript/transcript_view';
import type { WordStatus } from '../../edit_model/transcript/transcript_words';

export const DEFAULT_PAGE_WORDS = 500;
export const MAX_PAGE_WORDS = 2000;

/** The part of the transcript an agent asks for: a time window and a page of it. */
export interface PageRequest {
  readonly offset: number;
  readonly limit: number;
  readonly fromMs: number;
  readonly toMs: number;
}

function number_argument(name: string, value: unknown): number | null {
  if (value === undefined || value === null) return null;
  if (typeof value !== 'number' || Number.isNaN(value)) throw new Error(`${name} must be a number.`);
  return value;
}

/** The window and page of `get_transcript`'s arguments: whole numbers, the limit kept within 1–2000. */
export function read_page_request(args: Readonly<Record<string, unknown>>): PageRequest {
  const offset = number_argument('offset', args.offset);
  const limit = number_argument('limit', args.limit);
  const fromMs = number_argument('fromMs', args.fromMs);
  const toMs = number_argument('toMs', args.toMs);
  return {
    offset: offset === null ? 0 : Math.max(0, Math.trunc(offset)),
    limit: limit === null ? DEFAULT_PAGE_WORDS : Math.min(MAX_PAGE_WORDS, Math.max(1, Math.trunc(limit))),
    fromMs: fromMs ?? 0,
    toMs: toMs ?? Infinity,
  };
}

export interface PagedWord {
  readonly index: number;
  readonly text: string;
  readonly startMs: number;
  readonly endMs: number;
  readonly state: WordStatus;
}

/** The words of the window from `offset` on, at most `limit`, with the segments overlapping their span. */
export function transcript_page(words: readonly TimedText[], states: readonly WordStatus[], segments: readonly TimedText[], request: PageRequest) {
  const matching: PagedWord[] = [];
  words.forEach((word, index) => {
    if (word.end > request.fromMs && word.start < request.toMs) {
      matching.push({ index, text: word.text, startMs: word.start, endMs: word.end, state: states[index] ?? 'kept' });
    }
  });
  const page = matching.slice(request.offset, request.offset + request.limit);
  const spanStart = page[0]?.startMs ?? request.fromMs;
  const spanEnd = page.at(-1)?.endMs ?? request.fromMs;
  const next = request.offset + page.length;
  return {
    matchingWords: matching.length,
    offset: request.offset,
    nextOffset: next < matching.length ? next : null,
    words: page,
    segments: segments
      .filter((segment) => segment.end > spanStart && segment.start < spanEnd)
      .map((segment) => ({ startMs: segment.start, endMs: segment.end, text: segment.text })),
  };
}
