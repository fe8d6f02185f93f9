// The elements of a logs file's `events` list checked and indexed byte by byte, as they arrive:
// every element is checked against JSON's grammar (what JSON.parse refuses is refused here), and
// of each event object only the members the index needs are read: `t`, `kind`, `level`, `status`
// and `failed`, the last of each when a member repeats, as JSON.parse keeps it. Nothing is built
// for the rest: an event is parsed whole only when the page shows it.
import { IS_ERROR, IS_FAILED_REQUEST, IS_WARNING, kind_code, LOG_EVENT_KINDS } from './log_events';
import { BACKSLASH, CLOSE_BRACE, CLOSE_BRACKET, COLON, COMMA, OPEN_BRACE, OPEN_BRACKET, QUOTE } from './json_bytes';

const MINUS = 0x2d;
const PLUS = 0x2b;
const DOT = 0x2e;
const ZERO = 0x30;
const NINE = 0x39;
const LOWER_E = 0x65;
const UPPER_E = 0x45;

// What may come next.
const VALUE = 0;
const VALUE_OR_CLOSE = 1;
const KEY = 2;
const KEY_OR_CLOSE = 3;
const COLON_NEXT = 4;
const COMMA_OR_CLOSE = 5;

const IN_OBJECT = 1;
const IN_LIST = 2;

// The members of an event that the index reads.
const OTHER = 0;
const TIME = 1;
const KIND = 2;
const LEVEL = 3;
const STATUS = 4;
const FAILED = 5;
const MEMBER_NAMES = ['', 't', 'kind', 'level', 'status', 'failed'];
// The levels of a console entry that count for the index; any other is "log".
const LEVELS = ['log', 'error', 'warn'];

// Bytes that end a run of plain characters inside a string: the quote, the backslash and controls.
const STRING_STOP = new Uint8Array(256);
for (let code = 0; code < 0x20; code += 1) STRING_STOP[code] = 1;
STRING_STOP[QUOTE] = 1;
STRING_STOP[BACKSLASH] = 1;
const ESCAPED = new Uint8Array(256);
for (const code of '"\\/bfnrtu') ESCAPED[code.charCodeAt(0)] = 1;
const is_hex = (code: number) => (code >= ZERO && code <= NINE) || (code >= 0x61 && code <= 0x66) || (code >= 0x41 && code <= 0x46);
const is_digit = (code: number) => code >= ZERO && code <= NINE;
const LITERALS: readonly (readonly number[])[] = ['true', 'false', 'null'].map((word) => Array.from(word, (c) => c.charCodeAt(0)));
const as_bytes = (words: readonly string[]) => words.map((word) => Uint8Array.from(word, (c) => c.charCodeAt(0)));
const MEMBER_BYTES = as_bytes(MEMBER_NAMES);
const KIND_BYTES = as_bytes(LOG_EVENT_KINDS);
const LEVEL_BYTES = as_bytes(LEVELS);

const utf8 = new TextDecoder();

/** What a scan came to: bytes are wanted, the list closed at `at`, or the text is no JSON list. */
export type ScanEnd = 'more' | 'closed' | 'refused';

/** The columns of the events read since the last hand-over, each event's place from the run's start. */
export interface ScannedEvents {
  readonly times: number[];
  readonly kinds: number[];
  readonly flags: number[];
  readonly starts: number[];
  readonly ends: number[];
}

const no_events = (): ScannedEvents => ({ times: [], kinds: [], flags: [], starts: [], ends: [] });

/** The scanner of one `events` list, from just past its "[". */
export class EventsScanner {
  /** Where the scan stopped: the next byte to read, or the list's "]". */
  at = 0;
  /** The last comma between two elements read, from the run's start; -1 when none since the last hand-over. */
  lastComma = -1;
  private events = no_events();
  // The lists and objects open, the events list at the bottom.
  private stack = Uint8Array.of(IN_LIST, 0, 0, 0, 0, 0, 0, 0);
  private depth = 1;
  private next = VALUE_OR_CLOSE;
  private inString = false;
  private stringStart = 0;
  private escaped = false; // whether the string being read has escapes
  private elementStart: number;
  // The element being read, when it is an object: the members the index reads.
  private elementIsObject = false;
  private member = OTHER;
  private time: number | null = null;
  private kind = -1;
  private level = 0;
  private status: number | null = null;
  private failed = false;

  constructor(start: number) {
    this.at = start;
    this.elementStart = start;
  }

  /** Moves the places kept by `by` bytes, as the bytes before them are dropped. */
  shift(by: number): void {
    this.at -= by;
    this.stringStart -= by;
    this.elementStart -= by;
  }

  /** The events read whole since the last call. */
  take(): ScannedEvents {
    const taken = this.events;
    this.events = no_events();
    this.lastComma = -1;
    return taken;
  }

  /**
   * Reads on from `at` to the end of `bytes`; `runStart` is where the run being gathered starts.
   * A token cut by the end of the bytes is read again, whole, from the next call.
   */
  scan(bytes: Uint8Array, runStart: number): ScanEnd {
    const end = bytes.length;
    let i = this.at;
    // The hot state lives in locals while the loop runs.
    let next = this.next;
    let depth = this.depth;
    let inString = this.inString;
    let outcome: ScanEnd = 'more';
    scanning: for (;;) {
      if (inString) {
        while (i < end && STRING_STOP[bytes[i]!] === 0) i += 1;
        if (i >= end) break;
        const code = bytes[i]!;
        if (code === QUOTE) {
          inString = false;
          i += 1;
          const read = depth === 2 && this.elementIsObject;
          if (next === KEY || next === KEY_OR_CLOSE) {
            next = COLON_NEXT;
            this.member = read ? Math.max(OTHER, word_in(MEMBER_BYTES, MEMBER_NAMES, bytes, this.stringStart, i, this.escaped)) : OTHER;
          } else {
            next = COMMA_OR_CLOSE;
            if (read && this.member !== OTHER) this.string_value_read(bytes, i);
          }
          continue;
        }
        if (code !== BACKSLASH) {
          outcome = 'refused'; // a control character
          break;
        }
        if (i + 1 >= end) break;
        const escaped = bytes[i + 1]!;
        if (ESCAPED[escaped] === 0) {
          outcome = 'refused';
          break;
        }
        if (escaped === 0x75) {
          if (i + 6 > end) break;
          for (let k = i + 2; k < i + 6; k += 1) {
            if (!is_hex(bytes[k]!)) {
              outcome = 'refused';
              break scanning;
            }
          }
          i += 6;
        } else i += 2;
        this.escaped = true;
        continue;
      }
      if (i >= end) break;
      let code = bytes[i]!;
      while (code === 0x20 || code === 0x0a || code === 0x0d || code === 0x09) {
        i += 1;
        if (i >= end) break scanning;
        code = bytes[i]!;
      }
      if (next === COMMA_OR_CLOSE) {
        const inside = this.stack[depth - 1]!;
        if (code === COMMA) {
          next = inside === IN_OBJECT ? KEY : VALUE;
          if (depth === 1) {
            this.element_read(i, runStart);
            this.lastComma = i - runStart;
            this.elementStart = i + 1;
          }
          i += 1;
          continue;
        }
        if ((code === CLOSE_BRACE && inside === IN_OBJECT) || (code === CLOSE_BRACKET && inside === IN_LIST)) {
          if (depth === 1) {
            this.element_read(i, runStart);
            outcome = 'closed';
            break;
          }
          depth -= 1;
          i += 1;
          continue;
        }
        outcome = 'refused';
        break;
      }
      if (next === COLON_NEXT) {
        if (code !== COLON) {
          outcome = 'refused';
          break;
        }
        next = VALUE;
        i += 1;
        continue;
      }
      if (next === KEY || next === KEY_OR_CLOSE) {
        if (code === QUOTE) {
          inString = true;
          this.stringStart = i;
          this.escaped = false;
          i += 1;
          continue;
        }
        if (code === CLOSE_BRACE && next === KEY_OR_CLOSE) {
          depth -= 1;
          next = COMMA_OR_CLOSE;
          i += 1;
          continue;
        }
        outcome = 'refused';
        break;
      }
      // A value, or the close of an empty list.
      if (code === CLOSE_BRACKET && next === VALUE_OR_CLOSE) {
        if (depth === 1) {
          outcome = 'closed';
          break;
        }
        depth -= 1;
        next = COMMA_OR_CLOSE;
        i += 1;
        continue;
      }
      if (depth === 1) this.element_starts(code === OPEN_BRACE);
      if (code === QUOTE) {
        inString = true;
        this.stringStart = i;
        this.escaped = false;
        i += 1;
        continue;
      }
      if (code === OPEN_BRACE || code === OPEN_BRACKET) {
        if (depth === 2 && this.elementIsObject && this.member !== OTHER) this.other_value_read(code === OPEN_BRACE);
        if (depth === this.stack.length) {
          const grown = new Uint8Array(depth * 2);
          grown.set(this.stack);
          this.stack = grown;
        }
        this.stack[depth] = code === OPEN_BRACE ? IN_OBJECT : IN_LIST;
        depth += 1;
        next = code === OPEN_BRACE ? KEY_OR_CLOSE : VALUE_OR_CLOSE;
        i += 1;
        continue;
      }
      const isNumber = code === MINUS || is_digit(code);
      const scalarEnd = isNumber ? number_end(bytes, i) : literal_end(bytes, i);
      if (scalarEnd === null) {
        outcome = 'refused';
        break;
      }
      // A number that reaches the end of the bytes may go on in the next ones, as may a literal cut short.
      if ((isNumber && scalarEnd === end) || scalarEnd < 0) break;
      if (depth === 2 && this.elementIsObject && this.member !== OTHER) {
        if (isNumber) this.number_read(number_value(bytes, i, scalarEnd));
        else this.other_value_read(false);
      }
      next = COMMA_OR_CLOSE;
      i = scalarEnd;
    }
    this.at = i;
    this.next = next;
    this.depth = depth;
    this.inString = inString;
    return outcome;
  }

  // The text value of a member the index reads, just past its closing quote at `after`.
  private string_value_read(bytes: Uint8Array, after: number): void {
    if (this.member === KIND) this.kind = word_in(KIND_BYTES, LOG_EVENT_KINDS, bytes, this.stringStart, after, this.escaped);
    else if (this.member === LEVEL) this.level = Math.max(0, word_in(LEVEL_BYTES, LEVELS, bytes, this.stringStart, after, this.escaped));
    else this.other_value_read(false);
  }

  private number_read(value: number): void {
    if (this.member === TIME) this.time = value;
    else if (this.member === STATUS) this.status = value;
    else this.other_value_read(false);
  }

  // A value of a member the index reads that is of another type than it wants; `failed` wants an object.
  private other_value_read(isObject: boolean): void {
    if (this.member === TIME) this.time = null;
    else if (this.member === KIND) this.kind = -1;
    else if (this.member === LEVEL) this.level = 0;
    else if (this.member === STATUS) this.status = null;
    else if (this.member === FAILED) this.failed = isObject;
  }

  private element_starts(isObject: boolean): void {
    this.elementIsObject = isObject;
    this.member = OTHER;
    this.time = null;
    this.kind = -1;
    this.level = 0;
    this.status = null;
    this.failed = false;
  }

  // The element between `elementStart` and `end` is whole: an event when it is an object with a
  // time and a known kind.
  private element_read(end: number, runStart: number): void {
    const time = this.time;
    if (!this.elementIsObject || time === null || !Number.isFinite(time) || time < 0 || this.kind < 0) return;
    const kind = LOG_EVENT_KINDS[this.kind]!;
    const level = LEVELS[this.level];
    const failed = kind === 'request' && (this.failed || (this.status !== null && Number.isFinite(this.status) && this.status >= 400));
    const error = kind === 'exception' || (kind === 'console' && level === 'error');
    const warning = kind === 'console' && level === 'warn';
    this.events.times.push(time);
    this.events.kinds.push(kind_code(kind));
    this.events.flags.push((error ? IS_ERROR : 0) | (failed ? IS_FAILED_REQUEST : 0) | (warning ? IS_WARNING : 0));
    this.events.starts.push(this.elementStart - runStart);
    this.events.ends.push(end - runStart);
  }
}

/**
 * Which of `words` the checked string between `quote` and `after` (past its closing quote) holds,
 * compared byte by byte; a string with escapes (`escaped`) is decoded first. -1 when none.
 */
function word_in(wordBytes: readonly Uint8Array[], words: readonly string[], bytes: Uint8Array, quote: number, after: number, escaped: boolean): number {
  if (escaped) return words.indexOf(JSON.parse(utf8.decode(bytes.subarray(quote, after))) as string);
  const from = quote + 1;
  const length = after - 1 - from;
  search: for (let w = 0; w < wordBytes.length; w += 1) {
    const word = wordBytes[w]!;
    if (word.length !== length) continue;
    for (let k = 0; k < length; k += 1) if (bytes[from + k] !== word[k]) continue search;
    return w;
  }
  return -1;
}

/** The value of a checked number: plain integers read here, others as Number reads them (as JSON.parse does). */
function number_value(bytes: Uint8Array, start: number, end: number): number {
  if (end - start <= 15) {
    let value = 0;
    let k = start;
    while (k < end && is_digit(bytes[k]!)) value = value * 10 + bytes[k++]! - ZERO;
    if (k === end) return value;
  }
  return Number(utf8.decode(bytes.subarray(start, end)));
}

/** Where a JSON number starting at `start` ends; null when it is none. A number reaching the end of the bytes may go on. */
function number_end(bytes: Uint8Array, start: number): number | null {
  const end = bytes.length;
  let i = start;
  if (bytes[i] === MINUS) i += 1;
  if (i >= end) return end;
  if (bytes[i] === ZERO) i += 1;
  else if (is_digit(bytes[i]!)) while (i < end && is_digit(bytes[i]!)) i += 1;
  else return null;
  if (i < end && bytes[i] === DOT) {
    i += 1;
    if (i >= end) return end;
    if (!is_digit(bytes[i]!)) return null;
    while (i < end && is_digit(bytes[i]!)) i += 1;
  }
  if (i < end && (bytes[i] === LOWER_E || bytes[i] === UPPER_E)) {
    i += 1;
    if (i < end && (bytes[i] === PLUS || bytes[i] === MINUS)) i += 1;
    if (i >= end) return end;
    if (!is_digit(bytes[i]!)) return null;
    while (i < end && is_digit(bytes[i]!)) i += 1;
  }
  return i;
}

/** Where true, false or null starting at `start` ends; -1 when the bytes end inside it; null when it is none. */
function literal_end(bytes: Uint8Array, start: number): number | null {
  for (const word of LITERALS) {
    if (bytes[start] !== word[0]) continue;
    for (let k = 1; k < word.length; k += 1) {
      if (start + k >= bytes.length) return -1;
      if (bytes[start + k] !== word[k]) return null;
    }
    return start + word.length;
  }
  return null;
}
