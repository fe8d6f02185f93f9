// A report's logs file fetched and read as it arrives, off the page's thread: gunzipped when it
// starts as gzip does, checked and indexed in runs of whole events; the page keeps the bytes and
// the index, and reads an event whole only when it shows it. The viewer shows the first rows while
// a large file is still being read.
import { fields } from '../../common/record_values';
import { LogEvents, type EventRun } from './log_events';
import type { LogsFileTop } from './logs_splitter';
import { open_logs_threads, type OpenLogsThreads } from './logs_threads';
import { logs_of, type BugLogs } from './report_logs';

export const LOGS_NOT_READ = 'The logs could not be read.';
export const LOGS_NOT_LOADED = 'The logs could not be loaded.';

export type LogsOutcome = { readonly ok: true; readonly logs: BugLogs; readonly complete: boolean } | { readonly ok: false; readonly message: string };

export interface LoadOptions {
  readonly fetcher?: typeof fetch;
  readonly signal?: AbortSignal;
  /** Receives the first events read, in time order, while the rest is still being read. */
  readonly onPartial?: (logs: BugLogs) => void;
  readonly threads?: OpenLogsThreads;
}

const NOT_READ: LogsOutcome = { ok: false, message: LOGS_NOT_READ };
const NOT_LOADED: LogsOutcome = { ok: false, message: LOGS_NOT_LOADED };

/**
 * The logs at an address, fetched without credentials: the whole file in time order, or the
 * sentence when it cannot be loaded or read.
 */
export async function load_bug_logs(address: string, { fetcher = fetch, signal, onPartial, threads = open_logs_threads }: LoadOptions = {}): Promise<LogsOutcome> {
  const runs: EventRun[] = [];
  let settled = false;
  let top: LogsFileTop | null | undefined;
  let finish: () => void = () => undefined;
  const finished = new Promise<void>((resolve) => (finish = resolve));
  // The threads start while the file is requested.
  const reading = threads((message) => {
    if (message.kind === 'done') {
      top = message.top;
      return finish();
    }
    runs.push(message.run);
    // The viewer gets the first run while the rest is read; the next it gets is the whole log, as
    // each hand-over costs the page a pass over its rows.
    if (runs.length === 1 && onPartial !== undefined && !settled) onPartial(logs_of({}, LogEvents.of_runs(runs)));
  });
  const stop = () => {
    reading.close();
    finish();
  };
  signal?.addEventListener('abort', stop);
  try {
    let response: Response;
    try {
      response = await fetcher(address, { credentials: 'omit', ...(signal === undefined ? {} : { signal }) });
    } catch {
      return NOT_LOADED;
    }
    if (!response.ok) return NOT_LOADED;
    const body = (response.body ?? new Blob([]).stream()).getReader();
    for (;;) {
      let next: ReadableStreamReadResult<Uint8Array<ArrayBuffer>>;
      try {
        next = await body.read();
      } catch {
        return NOT_LOADED;
      }
      if (top !== undefined) {
        // The reader has given up on the file: the rest of it is not wanted.
        void body.cancel();
        break;
      }
      if (next.done) {
        reading.file.end();
        break;
      }
      reading.file.push(next.value);
    }
    await finished;
    if (signal?.aborted === true) return NOT_LOADED;
    if (top === undefined || top === null || !top.hasEvents) return NOT_READ;
    return { ok: true, logs: logs_of(fields(top.members) ?? {}, LogEvents.of_runs(runs)), complete: true };
  } finally {
    settled = true;
    signal?.removeEventListener('abort', stop);
    stop();
  }
}
