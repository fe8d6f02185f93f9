// The reading of a logs file's bytes as they come: gunzipped when the file starts as gzip does,
// then checked and indexed in runs of whole events, each handed on as soon as it is whole. The
// same on the page's thread and on a thread of its own.
import type { EventRun } from './log_events';
import { logs_splitter, type LogsFileTop } from './logs_splitter';

const GZIP = [0x1f, 0x8b];

/** What the reader answers: a run of events, then the file's other members (null when it cannot be read). */
export type ReaderMessage = { readonly kind: 'run'; readonly run: EventRun } | { readonly kind: 'done'; readonly top: LogsFileTop | null };

/** What the reader is given: the file's bytes in order, then its end. */
export type ReaderRequest = { readonly kind: 'bytes'; readonly bytes: Uint8Array<ArrayBuffer> } | { readonly kind: 'end' };

export interface LogsReader {
  push(bytes: Uint8Array<ArrayBuffer>): void;
  end(): void;
}

async function split(stream: ReadableStream<Uint8Array>, answer: (message: ReaderMessage, transfer: Transferable[]) => void): Promise<void> {
  const splitter = logs_splitter();
  const reader = stream.getReader();
  try {
    for (;;) {
      const next = await reader.read();
      if (next.done) break;
      const runs = splitter.push(next.value);
      if (runs === null) {
        void reader.cancel();
        answer({ kind: 'done', top: null }, []);
        return;
      }
      for (const run of runs) answer({ kind: 'run', run }, [run.bytes.buffer, run.times.buffer, run.kinds.buffer, run.flags.buffer, run.starts.buffer, run.ends.buffer]);
    }
  } catch {
    // A gzip stream that is broken or cut short: the file cannot be read.
    answer({ kind: 'done', top: null }, []);
    return;
  }
  answer({ kind: 'done', top: splitter.end() }, []);
}

/** A reader that answers through `answer`, handing over the buffers it lists. */
export function open_logs_reader(answer: (message: ReaderMessage, transfer: Transferable[]) => void): LogsReader {
  const ahead: Uint8Array<ArrayBuffer>[] = [];
  let aheadLength = 0;
  let source: ReadableStreamDefaultController<Uint8Array<ArrayBuffer>> | null = null;
  // The first bytes tell gzip from text; until they are here, what comes is kept.
  const start = (ended: boolean) => {
    const first = ahead.flatMap((piece) => [...piece.subarray(0, GZIP.length)]);
    const gzip = first[0] === GZIP[0] && first[1] === GZIP[1];
    const bytes = new ReadableStream<Uint8Array<ArrayBuffer>>({
      start(controller) {
        for (const piece of ahead) controller.enqueue(piece);
        if (ended) controller.close();
        else source = controller;
      },
    });
    void split(gzip ? bytes.pipeThrough(new DecompressionStream('gzip')) : bytes, answer);
  };
  return {
    push(bytes) {
      if (source !== null) return source.enqueue(bytes);
      ahead.push(bytes);
      aheadLength += bytes.length;
      if (aheadLength >= GZIP.length) start(false);
    },
    end() {
      if (source !== null) source.close();
      else start(true);
    },
  };
}
