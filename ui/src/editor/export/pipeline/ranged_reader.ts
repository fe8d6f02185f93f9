import { check_canceled } from './cancellation';

/** Reads `length` bytes from `start` of a file; null when its server answers without ranges. */
export type RangeRead = (start: number, length: number) => Promise<Uint8Array | null>;

const PARTIAL_CONTENT = 206;

/**
 * Ranged reads of an address. A server may answer a part of a range (the window's file server
 * sends at most 8 MiB at a time), so each read asks again from where the answer ended.
 */
export function ranged_reader(address: string, signal: AbortSignal | undefined, fetcher: typeof fetch = fetch): RangeRead {
  return async (start, length) => {
    const bytes = new Uint8Array(length);
    let filled = 0;
    while (filled < length) {
      check_canceled(signal);
      const from = start + filled;
      const response = await fetcher(address, { headers: { Range: `bytes=${from}-${start + length - 1}` }, cache: 'no-store', ...(signal !== undefined ? { signal } : {}) });
      if (response.status !== PARTIAL_CONTENT) {
        await response.body?.cancel();
        return null;
      }
      const part = new Uint8Array(await response.arrayBuffer());
      if (part.length === 0) return null;
      const taken = Math.min(part.length, length - filled);
      bytes.set(part.subarray(0, taken), filled);
      filled += taken;
    }
    return bytes;
  };
}

/** The whole size of the file at an address, from the answer to a one-byte range; null when its server does not say. */
export async function file_size(address: string, signal?: AbortSignal, fetcher: typeof fetch = fetch): Promise<number | null> {
  const response = await fetcher(address, { headers: { Range: 'bytes=0-0' }, cache: 'no-store', ...(signal !== undefined ? { signal } : {}) });
  await response.body?.cancel();
  const total = /\/(\d+)\s*$/.exec(response.headers.get('Content-Range') ?? '')?.[1];
  return response.status === PARTIAL_CONTENT && total !== undefined ? Number(total) : null;
}
