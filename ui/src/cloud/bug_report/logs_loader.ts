// A report's logs file fetched and read as it arrives: gunzipped when it starts as gzip does, decoded
// and split into events piece by piece, so the viewer shows the first rows while a large file is
// still being read, and the page keeps drawing in between.
import { fields } from '../../common/record_values';
import { in_time_order, logs_of, read_log_events, type BugLogs, type LogEvent } from './bug_logs';
import { logs_splitter } from './logs_splitter';

export const LOGS_NOT_READ = 'The logs could not be read.';
export const LOGS_NOT_LOADED = 'The logs could not be loaded.';

export type LogsOutcome = { readonly ok: true; readonly logs: BugLogs; readonly complete: boolean } | { readonly ok: false; readonly message: string };

const GZIP = [0x1f, 0x8b];
// Work on the page's thread between two chances for it to draw and answer input: short until the
// first rows are shown, longer once they are, as each chance also redraws the page around them.
const FIRST_SLICE_MS = 12;
const SLICE_MS = 40;

/** A turn of the event loop, without the clamp that nested timers get. */
function next_turn(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

class LoadFailure extends Error {}

/** The body's bytes with the first ones read ahead, to tell gzip from text; a failed read is marked a load failure. */
async function body_bytes(body: ReadableStream<Uint8Array<ArrayBuffer>>): Promise<{ readonly gzip: boolean; readonly stream: ReadableStream<BufferSource> }> {
  const source = body.getReader();
  const ahead: Uint8Array<ArrayBuffer>[] = [];
  let length = 0;
  let done = false;
  const read = async () => {
    try {
      return await source.read();
    } catch (error) {
      throw new LoadFailure(String(error));
    }
  };
  while (length < GZIP.length && !done) {
    const next = await read();
    if (next.done) done = true;
    else {
      ahead.push(next.value);
      length += next.value.length;
    }
  }
  const first = (index: number) => {
    for (const piece of ahead) {
      if (index < piece.length) return piece[index];
      index -= piece.length;
    }
    return undefined;
  };
  const stream = new ReadableStream<BufferSource>({
    start(controller) {
      for (const piece of ahead) controller.enqueue(piece);
      if (done) controller.close();
    },
    async pull(controller) {
      const next = await read();
      if (next.done) controller.close();
      else controller.enqueue(next.value);
    },
    cancel(reason) {
      return source.cancel(reason);
    },
  });
  return { gzip: first(0) === GZIP[0] && first(1) === GZIP[1], stream };
}

/**
 * The logs at an address, fetched without credentials. `onPartial` receives the first events read,
 * in the file's order, while the rest is still being read; the outcome is the whole file in time
 * order, or the sentence when it cannot be loaded or read.
 */
export async function load_bug_logs(address: string, fetcher: typeof fetch = fetch, signal?: AbortSignal, onPartial?: (logs: BugLogs) => void): Promise<LogsOutcome> {
  let response: Response;
  try {
    response = await fetcher(address, { credentials: 'omit', ...(signal === undefined ? {} : { signal }) });
  } catch {
    return { ok: false, message: LOGS_NOT_LOADED };
  }
  if (!response.ok) return { ok: false, message: LOGS_NOT_LOADED };
  const splitter = logs_splitter();
  const events: LogEvent[] = [];
  try {
    const { gzip, stream } = await body_bytes(response.body ?? new Blob([]).stream());
    const bytes: ReadableStream<BufferSource> = gzip ? stream.pipeThrough(new DecompressionStream('gzip')) : stream;
    const reader = bytes.pipeThrough(new TextDecoderStream()).getReader();
    let sliceStart = performance.now();
    let handedOver = false;
    for (;;) {
      const next = await reader.read();
      if (next.done) break;
      const entries = splitter.push(next.value);
      if (entries === null) {
        void reader.cancel();
        return { ok: false, message: LOGS_NOT_READ };
      }
      read_log_events(entries, events);
      if (performance.now() - sliceStart < (handedOver ? SLICE_MS : FIRST_SLICE_MS)) continue;
      // The page gets what the first slice read; the next it gets is the whole log, since each
      // hand-over costs the viewer a pass over every event read.
      if (onPartial !== undefined && !handedOver && events.length > 0) {
        handedOver = true;
        onPartial(logs_of({}, events.slice()));
      }
      await next_turn();
      if (signal?.aborted === true) {
        void reader.cancel();
        return { ok: false, message: LOGS_NOT_LOADED };
      }
      sliceStart = performance.now();
    }
  } catch (error) {
    return { ok: false, message: error instanceof LoadFailure ? LOGS_NOT_LOADED : LOGS_NOT_READ };
  }
  const top = splitter.end();
  if (top === null || !top.hasEvents) return { ok: false, message: LOGS_NOT_READ };
  return { ok: true, logs: logs_of(fields(top.members) ?? {}, in_time_order(events)), complete: true };
}
