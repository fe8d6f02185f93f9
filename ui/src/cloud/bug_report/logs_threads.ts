// The threads that read a report's logs: one gunzips and splits the file as it arrives, a few
// others parse its runs of events side by side, and the page only hands bytes between them (each
// buffer moved, never copied). Where the page has no workers, the same reading runs on its thread.
import { read_events_run } from './events_run';
import type { RunReply, RunRequest } from './events_run_worker';
import type { EventRun } from './log_events';
import { open_logs_reader, type LogsReader, type ReaderMessage, type ReaderRequest } from './logs_reader';
import type { EventsRunText } from './logs_splitter';

/** More threads than this gain little: gunzipping and splitting the file on one thread is the pace. */
const MAX_RUN_THREADS = 4;

export interface LogsThreads {
  /** Takes the file's bytes in order; what the reader answers goes to the `answer` given at opening. */
  readonly reader: LogsReader;
  /** The run read, null when it is no list of JSON values or its thread failed. */
  read_run(run: EventsRunText): Promise<EventRun | null>;
  close(): void;
}

export type OpenLogsThreads = (answer: (message: ReaderMessage) => void) => LogsThreads;

const owned = (bytes: Uint8Array<ArrayBuffer>): Transferable[] => (bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength ? [bytes.buffer] : []);

function worker_threads(answer: (message: ReaderMessage) => void): LogsThreads {
  const readerThread = new Worker(new URL('./logs_reader_worker.ts', import.meta.url), { type: 'module', name: 'logs reader' });
  const count = Math.max(1, Math.min(MAX_RUN_THREADS, (navigator.hardwareConcurrency || 2) - 2));
  const runThreads = Array.from({ length: count }, () => new Worker(new URL('./events_run_worker.ts', import.meta.url), { type: 'module', name: 'logs runs' }));
  const waiting = new Map<number, (read: EventRun | null) => void>();
  let nextId = 0;
  let failed = false;
  const fail = (event: Event) => {
    event.preventDefault();
    if (failed) return;
    failed = true;
    for (const resolve of waiting.values()) resolve(null);
    waiting.clear();
    answer({ kind: 'done', top: null });
  };
  readerThread.onmessage = (event: MessageEvent<ReaderMessage>) => !failed && answer(event.data);
  readerThread.onerror = fail;
  for (const thread of runThreads) {
    thread.onmessage = ({ data }: MessageEvent<RunReply>) => {
      waiting.get(data.id)?.(data.read);
      waiting.delete(data.id);
    };
    thread.onerror = fail;
  }
  const post = (request: ReaderRequest, transfer: Transferable[]) => readerThread.postMessage(request, transfer);
  return {
    reader: { push: (bytes) => post({ kind: 'bytes', bytes }, owned(bytes)), end: () => post({ kind: 'end' }, []) },
    read_run(run) {
      if (failed) return Promise.resolve(null);
      const id = nextId++;
      return new Promise((resolve) => {
        waiting.set(id, resolve);
        const request: RunRequest = { id, run };
        runThreads[id % count]!.postMessage(request, [run.bytes.buffer, run.ends.buffer]);
      });
    },
    close() {
      readerThread.terminate();
      for (const thread of runThreads) thread.terminate();
      for (const resolve of waiting.values()) resolve(null);
      waiting.clear();
    },
  };
}

function page_thread(answer: (message: ReaderMessage) => void): LogsThreads {
  return {
    reader: open_logs_reader((message) => answer(message)),
    read_run: (run) => Promise.resolve(read_events_run(run)),
    close: () => undefined,
  };
}

/** The threads for one file's reading, answering the reader's messages to `answer`. */
export const open_logs_threads: OpenLogsThreads = (answer) => (typeof Worker === 'undefined' ? page_thread(answer) : worker_threads(answer));
