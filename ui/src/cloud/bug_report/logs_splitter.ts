// A logs file's JSON bytes read as they arrive: the elements of the top-level `events` array are
// checked and indexed by the events scanner and handed over in runs of whole elements, cut between
// two of them, so that the page can show the first rows while the rest of a large file is still
// coming; the other top-level members are kept and read at the end with JSON.parse. Text that
// JSON.parse would refuse is refused.
import { EventsScanner } from './events_scanner';
import type { EventRun } from './log_events';
import { BACKSLASH, CLOSE_BRACE, CLOSE_BRACKET, COLON, COMMA, OPEN_BRACE, OPEN_BRACKET, QUOTE } from './json_bytes';

// A byte-order mark that starts the file is no part of its text, as text decoders read it.
const BOM = [0xef, 0xbb, 0xbf];
const is_space = (code: number) => code === 0x20 || code === 0x0a || code === 0x0d || code === 0x09;

export interface LogsFileTop {
  /** The top-level members other than `events`, as JSON.parse reads them. */
  readonly members: Readonly<Record<string, unknown>>;
  /** Whether the file's `events` member was an array. */
  readonly hasEvents: boolean;
}

export interface LogsSplitter {
  /** The runs of events that these bytes complete, or null once the file cannot be a logs object. */
  push(bytes: Uint8Array): EventRun[] | null;
  /** The file's other members once it is whole; null when it was malformed or cut short. */
  end(): LogsFileTop | null;
}

/**
 * How long a run grows before it is handed over: long enough that handing it between threads costs
 * little beside parsing it; the first one shorter, for the first rows to show soon.
 */
const RUN_BYTES = { first: 64 * 1024, then: 1024 * 1024 };

type Phase = 'before' | 'object' | 'after' | 'failed';

const utf8 = new TextDecoder();

/** A reader for one logs file's bytes, given piece by piece in order. */
export function logs_splitter(runBytes = RUN_BYTES): LogsSplitter {
  let handed = 0;
  let buffer = new Uint8Array(64 * 1024);
  let length = 0;
  let at = 0; // where scanning resumes in `buffer`
  let phase: Phase = 'before';
  let depth = 0;
  let inString = false;
  // The top-level member being read: its start, its colon, and whether it is the events array.
  let memberStart = -1;
  let colon = -1;
  let keyIsEvents = false;
  let inEvents = false;
  let eventsEnd = -1; // just past the events array's "]", until the member ends
  let runStart = -1; // first byte of the events not yet handed over
  let events: EventsScanner | null = null;
  let sawEvents = false;
  let eventsLists = 0;
  let hadComma = false;
  let bomRead = 0; // bytes of a leading byte-order mark read; -1 once the file's first other byte came
  const memberTexts: string[] = [];

  const fail = (): null => {
    phase = 'failed';
    buffer = new Uint8Array(0);
    length = 0;
    return null;
  };

  const is_blank = (from: number, to: number) => {
    for (let i = from; i < to; i += 1) if (!is_space(buffer[i]!)) return false;
    return true;
  };

  // Hands over the events read up to `end`, where a run of whole elements ends.
  const hand_over = (scanner: EventsScanner, end: number, out: EventRun[]) => {
    const read = scanner.take();
    if (read.times.length > 0) {
      out.push({
        bytes: buffer.slice(runStart, end),
        times: Float64Array.from(read.times),
        kinds: Uint8Array.from(read.kinds),
        flags: Uint8Array.from(read.flags),
        starts: Uint32Array.from(read.starts),
        ends: Uint32Array.from(read.ends),
      });
    }
    handed += 1;
  };

  // Ends a top-level member at a "," or "}" found at `end`.
  const end_member = (end: number, closes: boolean): boolean => {
    if (eventsEnd >= 0) {
      const tail = is_blank(eventsEnd, end);
      eventsEnd = -1;
      if (!tail) return false;
    } else if (is_blank(memberStart, end)) {
      if (!closes || hadComma) return false;
    } else {
      if (keyIsEvents) sawEvents = false; // a later "events" that is no list replaces the list, as JSON.parse does
      memberTexts.push(utf8.decode(buffer.subarray(memberStart, end)));
    }
    if (!closes) hadComma = true;
    memberStart = end + 1;
    colon = -1;
    keyIsEvents = false;
    return true;
  };

  // Whether the quote at `close` ends its string: an even number of backslashes before it.
  const ends_string = (bytes: Uint8Array, close: number) => {
    let slashes = 0;
    while (bytes[close - 1 - slashes] === BACKSLASH) slashes += 1;
    return slashes % 2 === 0;
  };

  const scan = (out: EventRun[]): boolean => {
    const bytes = buffer.subarray(0, length);
    let i = at;
    while (i < length) {
      if (events !== null) {
        const scanned = events.scan(bytes, runStart);
        if (scanned === 'refused') return false;
        i = events.at;
        if (scanned === 'more') break;
        // The list's "]": the last run ends there.
        hand_over(events, i, out);
        events = null;
        inEvents = false;
        eventsEnd = i + 1;
        depth = 1;
        i += 1;
        continue;
      }
      if (inString) {
        let close = bytes.indexOf(QUOTE, i);
        while (close >= 0 && !ends_string(bytes, close)) close = bytes.indexOf(QUOTE, close + 1);
        if (close < 0) {
          i = length;
          break;
        }
        inString = false;
        i = close + 1;
        continue;
      }
      const code = bytes[i]!;
      if (phase === 'before' || phase === 'after') {
        if (code === OPEN_BRACE && phase === 'before') {
          phase = 'object';
          depth = 1;
          memberStart = i + 1;
        } else if (!is_space(code)) return false;
        i += 1;
        continue;
      }
      if (code === QUOTE) {
        if (depth === 1 && eventsEnd >= 0) return false;
        inString = true;
        i += 1;
        continue;
      }
      if (depth === 1) {
        if (code === COLON && colon < 0) {
          colon = i;
          try {
            const key: unknown = JSON.parse(utf8.decode(bytes.subarray(memberStart, i)));
            if (typeof key !== 'string') return false;
            keyIsEvents = key === 'events';
          } catch {
            return false;
          }
        } else if (code === COMMA || code === CLOSE_BRACE) {
          if (!end_member(i, code === CLOSE_BRACE)) return false;
          if (code === CLOSE_BRACE) {
            phase = 'after';
            depth = 0;
          }
        } else if (code === OPEN_BRACKET || code === OPEN_BRACE) {
          if (eventsEnd >= 0) return false;
          depth += 1;
          if (code === OPEN_BRACKET && keyIsEvents && is_blank(colon + 1, i)) {
            // The events are handed over as they come, so they are not kept as the member's text.
            // A second list would take the place of events already handed over: no snippet writes one.
            if (eventsLists > 0) return false;
            eventsLists += 1;
            inEvents = true;
            sawEvents = true;
            runStart = i + 1;
            events = new EventsScanner(i + 1);
          }
        } else if (code === CLOSE_BRACKET) return false;
        i += 1;
        continue;
      }
      if (code === OPEN_BRACE || code === OPEN_BRACKET) depth += 1;
      else if (code === CLOSE_BRACE || code === CLOSE_BRACKET) depth -= 1;
      i += 1;
    }
    at = i;
    if (events !== null && events.lastComma >= (handed === 0 ? runBytes.first : runBytes.then)) {
      const end = runStart + events.lastComma;
      hand_over(events, end, out);
      runStart = end + 1;
    }
    return true;
  };

  // Drops the bytes that nothing will read again, so a large file is not held twice.
  const trim = () => {
    const keep = inEvents ? runStart : eventsEnd >= 0 ? eventsEnd : phase === 'object' ? memberStart : at;
    if (keep <= 0) return;
    buffer.copyWithin(0, keep, length);
    length -= keep;
    at -= keep;
    const shift = (position: number) => (position < 0 ? position : position - keep);
    memberStart = shift(memberStart);
    colon = shift(colon);
    eventsEnd = shift(eventsEnd);
    runStart = shift(runStart);
    events?.shift(keep);
  };

  const append = (piece: Uint8Array) => {
    if (length + piece.length > buffer.length) {
      const grown = new Uint8Array(Math.max(buffer.length * 2, length + piece.length));
      grown.set(buffer.subarray(0, length));
      buffer = grown;
    }
    buffer.set(piece, length);
    length += piece.length;
  };

  // The piece without the bytes of a leading byte-order mark; null when the file starts with part of one.
  const past_bom = (piece: Uint8Array): Uint8Array | null => {
    let skip = 0;
    while (bomRead >= 0 && bomRead < BOM.length && skip < piece.length && piece[skip] === BOM[bomRead]) {
      skip += 1;
      bomRead += 1;
    }
    if (skip === piece.length && bomRead < BOM.length) return piece.subarray(skip);
    if (bomRead > 0 && bomRead < BOM.length) return null;
    bomRead = -1;
    return piece.subarray(skip);
  };

  return {
    push(piece) {
      if (phase === 'failed') return null;
      const text = bomRead < 0 ? piece : past_bom(piece);
      if (text === null) return fail();
      // A large piece (some engines gunzip a whole file at once) is read a run's length at a
      // time, so that it is still handed over in runs and its bytes are not held twice.
      const out: EventRun[] = [];
      for (let from = 0; from < text.length || from === 0; from += runBytes.then) {
        append(text.subarray(from, from + runBytes.then));
        if (!scan(out)) return fail();
        trim();
      }
      return out;
    },
    end() {
      if (phase !== 'after' || inString) return fail();
      try {
        const members = JSON.parse(`{${memberTexts.join(',')}}`) as Record<string, unknown>;
        return { members, hasEvents: sawEvents };
      } catch {
        return fail();
      }
    },
  };
}
