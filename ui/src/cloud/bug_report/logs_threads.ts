// The thread that reads a report's logs: it gunzips, checks and indexes the file as it arrives,
// and the page only hands it the file's bytes and takes back runs of events (each buffer moved,
// never copied). Where the page has no workers, the same reading runs on its thread.
import { open_logs_reader, type LogsReader, type ReaderMessage, type ReaderRequest } from './logs_reader';

export interface LogsThread {
  /** Takes the file's bytes in order; what the reader answers goes to the `answer` given at opening. */
  readonly reader: LogsReader;
  close(): void;
}

export type OpenLogsThread = (answer: (message: ReaderMessage) => void) => LogsThread;

const owned = (bytes: Uint8Array<ArrayBuffer>): Transferable[] => (bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength ? [bytes.buffer] : []);

function worker_thread(answer: (message: ReaderMessage) => void): LogsThread {
  const thread = new Worker(new URL('./logs_reader_worker.ts', import.meta.url), { type: 'module', name: 'logs reader' });
  let failed = false;
  thread.onmessage = (event: MessageEvent<ReaderMessage>) => !failed && answer(event.data);
  thread.onerror = (event) => {
    event.preventDefault();
    if (failed) return;
    failed = true;
    answer({ kind: 'done', top: null });
  };
  const post = (request: ReaderRequest, transfer: Transferable[]) => thread.postMessage(request, transfer);
  return {
    reader: { push: (bytes) => post({ kind: 'bytes', bytes }, owned(bytes)), end: () => post({ kind: 'end' }, []) },
    close: () => thread.terminate(),
  };
}

function page_thread(answer: (message: ReaderMessage) => void): LogsThread {
  return { reader: open_logs_reader((message) => answer(message)), close: () => undefined };
}

/** The thread for one file's reading, answering the reader's messages to `answer`. */
export const open_logs_thread: OpenLogsThread = (answer) => (typeof Worker === 'undefined' ? page_thread(answer) : worker_thread(answer));
