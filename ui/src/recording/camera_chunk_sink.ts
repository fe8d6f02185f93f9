/**
 * Turns a camera MediaRecorder's pieces into uploads at their byte offsets. Only what the core has
 * not yet confirmed stays in memory: each append answers the partial file's new end, so a failed
 * upload is sent again, from the last confirmed end, with the next piece or at the finish.
 */

/** Bytes per upload when what is unconfirmed has grown (after failures), and at the finish. */
export const CAMERA_CHUNK_SLICE_BYTES = 4_194_304;

export interface CameraChunkTarget {
  /** Writes `blob` at `offset`; resolves with the file's end afterwards. */
  append(name: string, offset: number, blob: Blob): Promise<unknown>;
  finish(name: string, size: number): Promise<unknown>;
}

export function cameraFileNameForType(type: string): string {
  return type.includes('mp4') ? 'camera.mp4' : 'camera.webm';
}

export class CameraChunkSink {
  private readonly pending: Blob[] = [];
  private confirmed = 0;
  private received = 0;
  private queue: Promise<void> = Promise.resolve();
  private fileName: string | null = null;
  private fileType = '';

  constructor(
    private readonly target: CameraChunkTarget,
    private readonly fallbackType = '',
  ) {}

  get name(): string | null {
    return this.fileName;
  }

  /** Bytes received so far: the offset of the next piece. */
  get size(): number {
    return this.received;
  }

  /** Bytes the core has confirmed. */
  get confirmedSize(): number {
    return this.confirmed;
  }

  /** Bytes held in memory until the core confirms them. */
  get unconfirmedSize(): number {
    return this.pending.reduce((total, blob) => total + blob.size, 0);
  }

  push(blob: Blob): void {
    if (blob.size === 0) return;
    if (this.fileName === null) {
      this.fileType = blob.type !== '' ? blob.type : this.fallbackType;
      this.fileName = cameraFileNameForType(this.fileType);
    }
    this.received += blob.size;
    this.pending.push(blob);
    // A failure is kept as unconfirmed bytes; the next piece or the finish sends them again.
    this.queue = this.queue.then(() => this.upload()).catch(() => undefined);
  }

  /**
   * Sends the unconfirmed pieces in order, each at its offset and at most a slice at a time;
   * rejects at the first upload the core did not confirm, which stays first in line.
   */
  private async upload(): Promise<void> {
    const name = this.fileName;
    for (let first = this.pending[0]; name !== null && first !== undefined; first = this.pending[0]) {
      const slice = first.slice(0, CAMERA_CHUNK_SLICE_BYTES, first.type);
      const end = await this.target.append(name, this.confirmed, slice);
      const expected = this.confirmed + slice.size;
      if (end !== expected) throw new Error(`The camera file ends at ${String(end)}, not ${expected}`);
      this.confirmed = expected;
      if (slice.size === first.size) this.pending.shift();
      else this.pending[0] = first.slice(slice.size, undefined, first.type);
    }
  }

  /**
   * Waits for the uploads, sends what is still unconfirmed, and finishes the file with the total
   * received; null when nothing was recorded. Rejects when the rest cannot be sent or finished.
   */
  async finish(): Promise<unknown> {
    await this.queue;
    if (this.fileName === null || this.received === 0) return null;
    await this.upload();
    return this.target.finish(this.fileName, this.received);
  }
}
