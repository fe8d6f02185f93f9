// The first step of reading a logs file: its bytes as they come, gunzipped when the file starts as
// gzip does, handed on as text bytes in order. The same on the page's thread and on a thread of
// its own, beside the thread that reads the text.
const GZIP = [0x1f, 0x8b];

/** What the inflater hands on: the text's bytes in order, then its end, or that the gzip stream is broken. */
export type InflatedMessage = { readonly kind: 'bytes'; readonly bytes: Uint8Array<ArrayBuffer> } | { readonly kind: 'end' } | { readonly kind: 'broken' };

/** What a reader of the file is given: its bytes in order, then its end. */
export type FileRequest = { readonly kind: 'bytes'; readonly bytes: Uint8Array<ArrayBuffer> } | { readonly kind: 'end' };

export interface FileBytes {
  push(bytes: Uint8Array<ArrayBuffer>): void;
  end(): void;
}

/** Whether the bytes own their whole buffer, which can then be moved to another thread. */
export const owned_buffer = (bytes: Uint8Array<ArrayBuffer>): Transferable[] => (bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength ? [bytes.buffer] : []);

async function hand_on(stream: ReadableStream<Uint8Array<ArrayBuffer>>, hand: (message: InflatedMessage, transfer: Transferable[]) => void): Promise<void> {
  const reader = stream.getReader();
  try {
    for (;;) {
      const next = await reader.read();
      if (next.done) break;
      hand({ kind: 'bytes', bytes: next.value }, owned_buffer(next.value));
    }
  } catch {
    // A gzip stream that is broken or cut short: the file cannot be read.
    hand({ kind: 'broken' }, []);
    return;
  }
  hand({ kind: 'end' }, []);
}

/** An inflater that hands the text on through `hand`, moving the buffers it lists. */
export function open_logs_inflater(hand: (message: InflatedMessage, transfer: Transferable[]) => void): FileBytes {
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
    void hand_on(gzip ? bytes.pipeThrough(new DecompressionStream('gzip')) : bytes, hand);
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
