// The events of a report's logs, indexed: each event's time, kind and whether it is an error, a
// failed request or a warning are kept in columns, so the counts, the filters by kind and level,
// the timeline's marks and the rows near a time need no event read whole. An event is read whole
// (from the file's bytes, with JSON.parse) only when it is shown, filtered by text or exported,
// and is kept once read.
import { is_error, is_failed_request, read_log_event, type LogEvent } from './bug_logs';

export type LogEventKind = LogEvent['kind'];

/** The kinds as the columns number them. */
export const LOG_EVENT_KINDS: readonly LogEventKind[] = ['console', 'exception', 'request', 'action', 'navigation'];
const KIND_CODES: Readonly<Record<LogEventKind, number>> = { console: 0, exception: 1, request: 2, action: 3, navigation: 4 };

export const IS_ERROR = 1;
export const IS_FAILED_REQUEST = 2;
export const IS_WARNING = 4;

export const kind_code = (kind: LogEventKind): number => KIND_CODES[kind];

/** The flags of an event: an error, a failed request, a console warning. */
export function event_flags(event: LogEvent): number {
  return (is_error(event) ? IS_ERROR : 0) | (is_failed_request(event) ? IS_FAILED_REQUEST : 0) | (event.kind === 'console' && event.level === 'warn' ? IS_WARNING : 0);
}

/** The columns of the events of a run of a file, with where each event's text lies in the run's bytes. */
export interface EventColumns {
  readonly times: Float64Array<ArrayBuffer>;
  readonly kinds: Uint8Array<ArrayBuffer>;
  readonly flags: Uint8Array<ArrayBuffer>;
  readonly starts: Uint32Array<ArrayBuffer>;
  readonly ends: Uint32Array<ArrayBuffer>;
}

/** Columns for this many events, zeroed. */
export function event_columns(count: number): EventColumns {
  return { times: new Float64Array(count), kinds: new Uint8Array(count), flags: new Uint8Array(count), starts: new Uint32Array(count), ends: new Uint32Array(count) };
}

/** A run of a file's events: its bytes and the columns of the events it holds that can be read. */
export interface EventRun extends EventColumns {
  readonly bytes: Uint8Array<ArrayBuffer>;
}

const utf8 = new TextDecoder();

export class LogEvents {
  private readonly read: (event: number) => LogEvent;
  private readonly cache: (LogEvent | undefined)[];

  private constructor(
    private readonly times: Float64Array,
    private readonly kinds: Uint8Array,
    private readonly flags: Uint8Array,
    read: (event: number) => LogEvent,
  ) {
    this.read = read;
    this.cache = new Array<LogEvent | undefined>(times.length);
  }

  /** Events already read, put in time order. */
  static of(events: readonly LogEvent[]): LogEvents {
    const sorted = events.some((event, i) => i > 0 && event.t < events[i - 1]!.t) ? [...events].sort((a, b) => a.t - b.t) : events;
    const times = Float64Array.from(sorted, (event) => event.t);
    const kinds = Uint8Array.from(sorted, (event) => KIND_CODES[event.kind]);
    const flags = Uint8Array.from(sorted, event_flags);
    return new LogEvents(times, kinds, flags, (event) => sorted[event]!);
  }

  /** The events of runs of a file, in the runs' order, put in time order; each is read from its run's bytes when first asked for. */
  static of_runs(runs: readonly EventRun[]): LogEvents {
    const length = runs.reduce((sum, run) => sum + run.times.length, 0);
    const { times, kinds, flags, starts, ends } = event_columns(length);
    const runOf = new Uint32Array(length);
    let at = 0;
    runs.forEach((run, index) => {
      times.set(run.times, at);
      kinds.set(run.kinds, at);
      flags.set(run.flags, at);
      starts.set(run.starts, at);
      ends.set(run.ends, at);
      runOf.fill(index, at, at + run.times.length);
      at += run.times.length;
    });
    // The snippet writes the events in time order; a file that does not is put in order here once.
    let inOrder = true;
    for (let i = 1; i < length && inOrder; i += 1) inOrder = times[i]! >= times[i - 1]!;
    const order = inOrder ? null : Uint32Array.from(Array.from({ length }, (_, k) => k).sort((a, b) => times[a]! - times[b]!));
    const column = <T extends Float64Array | Uint8Array | Uint32Array>(values: T): T => (order === null ? values : (values.map((_, k) => values[order[k]!]!) as T));
    const eventRun = column(runOf);
    const eventStart = column(starts);
    const eventEnd = column(ends);
    return new LogEvents(column(times), column(kinds), column(flags), (event) => {
      const run = runs[eventRun[event]!]!;
      // The run's reader read this event already: it is an object with a time and a known kind.
      return read_log_event(JSON.parse(utf8.decode(run.bytes.subarray(eventStart[event]!, eventEnd[event]!))))!;
    });
  }

  get length(): number {
    return this.times.length;
  }

  time(event: number): number {
    return this.times[event]!;
  }

  kind(event: number): LogEventKind {
    return LOG_EVENT_KINDS[this.kinds[event]!]!;
  }

  has(event: number, flag: number): boolean {
    return (this.flags[event]! & flag) !== 0;
  }

  /** The event read whole. */
  at(event: number): LogEvent {
    let read = this.cache[event];
    if (read === undefined) {
      read = this.read(event);
      this.cache[event] = read;
    }
    return read;
  }

  /** The positions, in time order, of the events of these kinds. */
  of_kinds(...wanted: readonly LogEventKind[]): readonly number[] {
    const mask = wanted.reduce((bits, kind) => bits | (1 << KIND_CODES[kind]), 0);
    const kinds = this.kinds;
    // One pass over the kinds, which are in time order: no lists to merge.
    const found: number[] = [];
    for (let i = 0; i < kinds.length; i += 1) if (((mask >> kinds[i]!) & 1) !== 0) found.push(i);
    return found;
  }

  /** The positions, in time order, of the events with any of these flags up to a time. */
  flagged(flag: number, untilMs = Number.POSITIVE_INFINITY): number[] {
    const found: number[] = [];
    for (let i = 0; i < this.flags.length && this.times[i]! <= untilMs; i += 1) if ((this.flags[i]! & flag) !== 0) found.push(i);
    return found;
  }

  *[Symbol.iterator](): IterableIterator<LogEvent> {
    for (let i = 0; i < this.times.length; i += 1) yield this.at(i);
  }
}
