// A run of a logs file's events read: parsed whole, so that text JSON.parse refuses is refused,
// and indexed, each event that the viewer reads giving its columns and where its text lies. The
// events themselves are dropped here: the page reads again, from the bytes, only those it shows.
import { read_log_event } from './bug_logs';
import { event_columns, event_flags, kind_code, type EventRun } from './log_events';
import type { EventsRunText } from './logs_splitter';

const utf8 = new TextDecoder();

/** The run's columns, with its bytes; null when its text is no list of JSON values. */
export function read_events_run(run: EventsRunText): EventRun | null {
  let values: unknown;
  try {
    values = JSON.parse(`[${utf8.decode(run.bytes)}]`);
  } catch {
    return null;
  }
  if (!Array.isArray(values) || values.length !== run.ends.length) return null;
  const count = values.length;
  const { times, kinds, flags, starts, ends } = event_columns(count);
  let kept = 0;
  for (let i = 0; i < count; i += 1) {
    const event = read_log_event(values[i]);
    if (event === null) continue;
    times[kept] = event.t;
    kinds[kept] = kind_code(event.kind);
    flags[kept] = event_flags(event);
    starts[kept] = i === 0 ? 0 : run.ends[i - 1]! + 1;
    ends[kept] = run.ends[i]!;
    kept += 1;
  }
  return { bytes: run.bytes, times: times.slice(0, kept), kinds: kinds.slice(0, kept), flags: flags.slice(0, kept), starts: starts.slice(0, kept), ends: ends.slice(0, kept) };
}
