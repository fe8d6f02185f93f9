// A logs file's JSON read as its text arrives: the elements of the top-level `events` array are
// handed over in runs as soon as they are whole, so the first rows can show while the rest of a
// large file is still coming; the other top-level members are kept and read at the end. Only the
// top level and the bounds of the events are scanned here: every piece goes through JSON.parse, so
// text that JSON.parse would refuse is refused here too.

const QUOTE = 0x22;
const BACKSLASH = 0x5c;
const COMMA = 0x2c;
const COLON = 0x3a;
const OPEN_BRACE = 0x7b;
const CLOSE_BRACE = 0x7d;
const OPEN_BRACKET = 0x5b;
const CLOSE_BRACKET = 0x5d;
const BLANK = /^[ \t\n\r]*$/;
const is_blank = (text: string) => BLANK.test(text);
const is_space = (code: number) => code === 0x20 || code === 0x0a || code === 0x0d || code === 0x09;

export interface LogsFileTop {
  /** The top-level members other than `events`, as JSON.parse reads them. */
  readonly members: Readonly<Record<string, unknown>>;
  /** Whether the file's `events` member was an array. */
  readonly hasEvents: boolean;
}

export interface LogsSplitter {
  /** The events (raw values) that this text completes, or null once the text cannot be a logs object. */
  push(text: string): unknown[] | null;
  /** The file's other members once its text is whole; null when it was malformed or cut short. */
  end(): LogsFileTop | null;
}

type Phase = 'before' | 'object' | 'after' | 'failed';

/** A reader for one logs file's text, given piece by piece in order. */
export function logs_splitter(): LogsSplitter {
  let text = '';
  let at = 0; // where scanning resumes in `text`
  let phase: Phase = 'before';
  let depth = 0;
  let inString = false;
  // The top-level member being read: its start, its colon, and whether it is the events array.
  let memberStart = -1;
  let colon = -1;
  let keyIsEvents = false;
  let inEvents = false;
  let eventsEnd = -1; // just past the events array's "]", until the member ends
  let batchStart = -1; // first character of the events not yet handed over
  let batchAfterComma = false;
  let lastComma = -1;
  let sawEvents = false;
  let eventsLists = 0;
  let hadComma = false;
  const memberTexts: string[] = [];

  const fail = (): null => {
    phase = 'failed';
    text = '';
    return null;
  };

  // The events between `batchStart` and `end`; null when they are not a JSON list's elements.
  const take = (end: number, endsAtComma: boolean, out: unknown[]): boolean => {
    const slice = text.slice(batchStart, end);
    if (is_blank(slice)) return !endsAtComma && !batchAfterComma;
    try {
      for (const value of JSON.parse(`[${slice}]`) as unknown[]) out.push(value);
      return true;
    } catch {
      return false;
    }
  };

  // Ends a top-level member at a "," or "}" found at `end`.
  const end_member = (end: number, closes: boolean): boolean => {
    if (eventsEnd >= 0) {
      const tail = text.slice(eventsEnd, end);
      eventsEnd = -1;
      if (!is_blank(tail)) return false;
    } else {
      const member = text.slice(memberStart, end);
      if (is_blank(member)) {
        if (!closes || hadComma) return false;
      } else {
        if (keyIsEvents) sawEvents = false; // a later "events" that is no list replaces the list, as JSON.parse does
        memberTexts.push(member);
      }
    }
    if (!closes) hadComma = true;
    memberStart = end + 1;
    colon = -1;
    keyIsEvents = false;
    return true;
  };

  const scan = (out: unknown[]): boolean => {
    const length = text.length;
    let i = at;
    while (i < length) {
      if (inString) {
        let close = text.indexOf('"', i);
        while (close >= 0) {
          let slashes = 0;
          while (text.charCodeAt(close - 1 - slashes) === BACKSLASH) slashes += 1;
          if (slashes % 2 === 0) break;
          close = text.indexOf('"', close + 1);
        }
        if (close < 0) {
          i = length;
          break;
        }
        inString = false;
        i = close + 1;
        continue;
      }
      const code = text.charCodeAt(i);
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
            const key: unknown = JSON.parse(text.slice(memberStart, i));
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
          if (code === OPEN_BRACKET && keyIsEvents && is_blank(text.slice(colon + 1, i))) {
            // The events are handed over as they come, so they are not kept as the member's text.
            // A second list would take the place of events already handed over: no snippet writes one.
            if (eventsLists > 0) return false;
            eventsLists += 1;
            inEvents = true;
            sawEvents = true;
            batchStart = i + 1;
            batchAfterComma = false;
            lastComma = -1;
          }
        } else if (code === CLOSE_BRACKET) return false;
        i += 1;
        continue;
      }
      if (code === OPEN_BRACE || code === OPEN_BRACKET) depth += 1;
      else if (code === CLOSE_BRACE || code === CLOSE_BRACKET) {
        depth -= 1;
        if (depth === 1 && inEvents) {
          if (code !== CLOSE_BRACKET || !take(i, false, out)) return false;
          inEvents = false;
          eventsEnd = i + 1;
        }
      } else if (code === COMMA && depth === 2 && inEvents) lastComma = i;
      i += 1;
    }
    at = i;
    if (inEvents && lastComma >= batchStart) {
      if (!take(lastComma, true, out)) return false;
      batchStart = lastComma + 1;
      batchAfterComma = true;
    }
    return true;
  };

  // Drops the text that nothing will read again, so a large file is not held twice.
  const trim = () => {
    const keep = inEvents ? batchStart : eventsEnd >= 0 ? eventsEnd : phase === 'object' ? memberStart : at;
    if (keep <= 0) return;
    text = text.slice(keep);
    at -= keep;
    const shift = (position: number) => (position < 0 ? position : position - keep);
    memberStart = shift(memberStart);
    colon = shift(colon);
    eventsEnd = shift(eventsEnd);
    batchStart = shift(batchStart);
    lastComma = shift(lastComma);
  };

  // The snippet writes its events as objects with nothing between them, so the last "},{" of the
  // text is most often a boundary between two events: when the events before it parse as a list,
  // it is one (a cut inside a string or a nested value leaves them unbalanced), and scanning jumps
  // there instead of reading every character up to it.
  const skip_to_last_boundary = (from: number, out: unknown[]) => {
    const boundary = text.lastIndexOf('},{');
    if (boundary < from || boundary < batchStart) return;
    const before = out.length;
    if (!take(boundary + 1, true, out)) {
      out.length = before;
      return;
    }
    batchStart = boundary + 2;
    batchAfterComma = true;
    lastComma = -1;
    at = boundary + 2;
    depth = 2;
    inString = false;
  };

  return {
    push(piece) {
      if (phase === 'failed') return null;
      const from = text.length;
      text += piece;
      const out: unknown[] = [];
      if (inEvents) skip_to_last_boundary(Math.max(at, from - 2), out);
      if (!scan(out)) return fail();
      trim();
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
