// The threads that read a report's logs: one gunzips the file as it arrives and hands its text to
// another, which checks and indexes it; the page only hands over the file's bytes and takes back
// runs of events (each buffer moved, never copied). Where the page has no workers, the same
// reading runs on its thread.
import { open_logs_inflater, owned_buffer, type FileBytes, type FileRequest } from './logs_inflater';
import type { InflaterRequest } from './logs_inflater_worker';
import { open_logs_reader, type ReaderMessage } from './logs_reader';

export interface LogsThreads {
  /** Takes the file's bytes in order; what the reader answers goes to the `answer` given at opening. */
  readonly file: FileBytes;
  close(): void;
}

export type OpenLogsThreads = (answer: (message: ReaderMessage) => void) => LogsThreads;

function worker_threads(answer: (message: ReaderMessage) => void): LogsThreads {
  const inflater = new Worker(new URL('./logs_inflater_worker.ts', import.meta.url), { type: 'module', name: 'logs gunzip' });
  const reader = new Worker(new URL('./logs_reader_worker.ts', import.meta.url), { type: 'module', name: 'logs reader' });
  const text = new MessageChannel();
  const send = (request: InflaterRequest, transfer: Transferable[]) => inflater.postMessage(request, transfer);
  send({ kind: 'port', port: text.port1 }, [text.port1]);
  reader.postMessage({ port: text.port2 }, [text.port2]);
  let failed = false;
  const fail = (event: Event) => {
    event.preventDefault();
    if (failed) return;
    failed = true;
    answer({ kind: 'done', top: null });
  };
  reader.onmessage = (event: MessageEvent<ReaderMessage>) => !failed && answer(event.data);
  reader.onerror = fail;
  inflater.onerror = fail;
  const file_request = (request: FileRequest, transfer: Transferable[]) => send(request, transfer);
  return {
    file: { push: (bytes) => file_request({ kind: 'bytes', bytes }, owned_buffer(bytes)), end: () => file_request({ kind: 'end' }, []) },
    close() {
      inflater.terminate();
      reader.terminate();
    },
  };
}

function page_thread(answer: (message: ReaderMessage) => void): LogsThreads {
  const read = open_logs_reader((message) => answer(message));
  return { file: open_logs_inflater((message) => read(message)), close: () => undefined };
}

/** The threads for one file's reading, answering the reader's messages to `answer`. */
export const open_logs_threads: OpenLogsThreads = (answer) => (typeof Worker === 'undefined' ? page_thread(answer) : worker_threads(answer));
