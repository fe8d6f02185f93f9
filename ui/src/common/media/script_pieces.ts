/** One piece of a script: its trimmed text and where that text lies in the cleaned script. */
export interface ScriptPiece {
  readonly text: string;
  readonly from: number;
  readonly to: number;
}

export const LONGEST_LINE = 300;

/** Line ends as LF, control and invisible characters as spaces, runs of spaces, tabs and no-break spaces as one space. */
export function clean_script(text: string): string {
  return text
    .replace(/\r\n?/g, '\n')
    .replace(/[\u0000-\u0009\u000b-\u001f\u007f\u200b\ufeff]/g, ' ')
    .replace(/[ \t\u00a0]+/g, ' ');
}

const MARKS = '.!?…。！？';
const WIDE_MARKS = '。！？';
const CLOSERS = '"\'”’)]»';
const ABBREVIATIONS = new Set(['mr', 'mrs', 'ms', 'dr', 'prof', 'sr', 'jr', 'st', 'vs', 'e.g', 'i.e', 'inc', 'ltd', 'approx', 'fig', 'no']);
const LOOK_AHEAD = 8;

function is_abbreviation(word: string): boolean {
  const bare = word.replace(/^[^\p{L}]+/u, '').toLowerCase();
  return /^\p{L}$/u.test(bare) || /^\p{L}(\.\p{L})+$/u.test(bare) || ABBREVIATIONS.has(bare);
}

/** Whether a lower-case letter follows within a few characters: "… and then" goes on the same sentence. */
function continues_lower_case(text: string, at: number): boolean {
  const ahead = text.slice(at, at + LOOK_AHEAD).replace(/^[ \t]+/, '');
  return ahead !== '' && /^\p{Ll}/u.test(ahead);
}

/** Where the sentence that holds a mark at `index` ends, or null when the mark ends none. */
function sentence_end(text: string, index: number, pieceStart: number): number | null {
  const mark = text[index] ?? '';
  let end = index + 1;
  while (end < text.length && (MARKS.includes(text[end] ?? '') || CLOSERS.includes(text[end] ?? ''))) end += 1;
  const next = text[end];
  const closes = next === undefined || /\s/.test(next) || WIDE_MARKS.includes(mark);
  if (!closes) return null;
  if (mark === '.' && is_abbreviation(/\S*$/.exec(text.slice(pieceStart, index))?.[0] ?? '')) return null;
  if (continues_lower_case(text, end)) return null;
  return end;
}

/** Cuts a piece longer than a line: after a clause mark, else at a space, else hard at the limit. */
function cut_point(piece: string): number {
  const window = piece.slice(0, LONGEST_LINE + 1);
  for (let at = Math.min(LONGEST_LINE - 1, window.length - 2); at >= 40; at -= 1) {
    if (',;:–—'.includes(window[at] ?? '') && /\s/.test(window[at + 1] ?? '')) return at + 1;
  }
  for (let at = Math.min(LONGEST_LINE - 1, window.length - 1); at >= 40; at -= 1) {
    if (/\s/.test(window[at] ?? '')) return at;
  }
  return LONGEST_LINE;
}

function push_trimmed(pieces: ScriptPiece[], text: string, from: number, to: number): void {
  const part = text.slice(from, to);
  const lead = part.length - part.trimStart().length;
  const trimmed = part.trim();
  if (/[\p{L}\p{N}]/u.test(trimmed)) pieces.push({ text: trimmed, from: from + lead, to: from + lead + trimmed.length });
}

function push_bounded(pieces: ScriptPiece[], text: string, from: number, to: number): void {
  let start = from;
  while (to - start > LONGEST_LINE) {
    const cut = start + cut_point(text.slice(start, to));
    push_trimmed(pieces, text, start, cut);
    start = cut;
  }
  push_trimmed(pieces, text, start, to);
}

/** A cleaned script split into sentences of at most 300 characters, each holding a letter or digit. */
export function script_pieces(cleaned: string): ScriptPiece[] {
  const pieces: ScriptPiece[] = [];
  let start = 0;
  for (let index = 0; index <= cleaned.length; index += 1) {
    const char = cleaned[index];
    if (char === undefined || char === '\n') {
      push_bounded(pieces, cleaned, start, index);
      start = index + 1;
    } else if (MARKS.includes(char)) {
      const end = sentence_end(cleaned, index, start);
      if (end !== null) {
        push_bounded(pieces, cleaned, start, end);
        start = end;
        index = end - 1;
      }
    }
  }
  return pieces;
}
