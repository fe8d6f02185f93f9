export const WRITE_OUTSIDE_FILE = 'Export write outside the file';
export const REWRITE_OF_SAVED_PART =
  'The exporter tried to rewrite part of the file that was already saved. Export again with a shorter range or a lower resolution.';

const HEAD_BYTES = 16 * 1024 * 1024;
const TAIL_BYTES = 64 * 1024 * 1024;

interface Part {
  readonly start: number;
  readonly length: number;
  bytes: Uint8Array<ArrayBuffer> | null;
  sealed: Blob | null;
}

export class FileWriteError extends Error {
  override readonly name = 'FileWriteError';
}

/**
 * The file a muxer streams into. The first 16 MiB (where fast-start headers are rewritten) and the
 * last 64 MiB stay as bytes that may be rewritten; everything between is sealed into blobs as it
 * leaves the tail, so a long export does not hold the whole file in script memory.
 */
export class ExportFileWriter {
  private readonly parts: Part[] = [];
  private end = 0;
  private nextSealable = 0;

  constructor(
    private readonly headBytes = HEAD_BYTES,
    private readonly tailBytes = TAIL_BYTES,
  ) {}

  get size(): number {
    return this.end;
  }

  write(data: Uint8Array, position: number): void {
    if (data.length === 0) return;
    if (position > this.end) this.append(new Uint8Array(position - this.end));
    let offset = 0;
    while (offset < data.length && position + offset < this.end) {
      const at = position + offset;
      const part = this.part_at(at);
      if (part === null) throw new FileWriteError(WRITE_OUTSIDE_FILE);
      if (part.bytes === null) throw new FileWriteError(REWRITE_OF_SAVED_PART);
      const within = at - part.start;
      const count = Math.min(part.length - within, data.length - offset);
      part.bytes.set(data.subarray(offset, offset + count), within);
      offset += count;
    }
    if (offset < data.length) this.append(data.slice(offset));
  }

  /** The bytes from `position` up to `length` of them; null when any of them is sealed. */
  read(position: number, length: number): Uint8Array | null {
    const stop = Math.min(this.end, position + length);
    if (stop <= position) return new Uint8Array(0);
    const out = new Uint8Array(stop - position);
    for (let at = position; at < stop; ) {
      const part = this.part_at(at);
      if (part === null || part.bytes === null) return null;
      const within = at - part.start;
      const count = Math.min(part.length - within, stop - at);
      out.set(part.bytes.subarray(within, within + count), at - position);
      at += count;
    }
    return out;
  }

  /** The first part's bytes, when it is in memory and at least `length` long. */
  head(length: number): Uint8Array | null {
    const first = this.parts[0];
    return first !== undefined && first.bytes !== null && first.length >= length ? first.bytes : null;
  }

  to_blob(type: string): Blob {
    return new Blob(
      this.parts.map((part) => part.sealed ?? part.bytes!),
      { type },
    );
  }

  private append(data: Uint8Array): void {
    const bytes = new Uint8Array(data.length);
    bytes.set(data);
    this.parts.push({ start: this.end, length: bytes.length, bytes, sealed: null });
    this.end += bytes.length;
    this.seal();
  }

  private seal(): void {
    const limit = this.end - this.tailBytes;
    while (this.nextSealable < this.parts.length) {
      const part = this.parts[this.nextSealable]!;
      if (part.start + part.length > limit) return;
      if (part.bytes !== null && part.start >= this.headBytes) {
        part.sealed = new Blob([part.bytes]);
        part.bytes = null;
      }
      this.nextSealable += 1;
    }
  }

  private part_at(position: number): Part | null {
    let low = 0;
    let high = this.parts.length - 1;
    while (low <= high) {
      const middle = (low + high) >> 1;
      const part = this.parts[middle]!;
      if (position < part.start) high = middle - 1;
      else if (position >= part.start + part.length) low = middle + 1;
      else return part;
    }
    return null;
  }
}
