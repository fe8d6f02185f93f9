// Exported frames drawn on several threads at once. One thread draws a 1080p frame of a zoomed
// screen in tens of milliseconds, most of it turning the decoded pictures into pixels and
// resampling them, work no single thread does faster; frames are independent, so a few threads
// drawing the next frames side by side multiply the rate. Each thread keeps its own canvas and
// its own prepared edit; the page hands it the pictures of a frame and gets the finished frame.
import type { FrameWorkerReply, FrameWorkerRequest, HandedPictures, PlanarPictures } from './frame_worker';
import type { PixelOutput } from './planar_pixels';
import type { OverlayOptions } from './overlays';
import type { RenderInputOptions } from './render_input';
import type { FrameRequest } from './render_types';

/** More threads than this gain little: the page's own work and the encoder need cores too. */
const MAX_THREADS = 4;
const OPEN_TIMEOUT_MS = 20_000;
export const DRAWING_THREAD_FAILED = 'A frame could not be drawn.';

export interface FrameWorkersSetup {
  readonly width: number;
  readonly height: number;
  readonly render: RenderInputOptions;
  readonly options: OverlayOptions;
  /** How many threads draw; by default one per core but one, at most four. */
  readonly threads?: number;
}

export interface FrameWorkers {
  readonly threads: number;
  /**
   * Draws the frame on the least busy thread. The pictures' frames are handed over: the thread
   * closes them. The finished frame belongs to the caller.
   */
  draw(request: FrameRequest, pictures: HandedPictures, timing: { readonly timestampUs: number; readonly durationUs: number }): Promise<VideoFrame>;
  /** Draws the frame from pictures' bytes (handed over) and answers its pixels as asked. */
  draw_pixels(request: FrameRequest, pictures: PlanarPictures, output: PixelOutput): Promise<Uint8Array<ArrayBuffer>>;
  /** Stops every thread; frames still being drawn are refused. */
  close(): void;
}

interface Waiting {
  resolve(frame: VideoFrame | Uint8Array<ArrayBuffer>): void;
  reject(error: Error): void;
}

class DrawingThread {
  readonly pending = new Map<number, Waiting>();
  private failure: Error | null = null;
  private opened: { resolve(): void; reject(error: Error): void } | null = null;

  constructor(private readonly worker: Worker) {
    worker.onmessage = (event: MessageEvent<FrameWorkerReply>) => this.reply(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      this.fail(new Error(event.message || DRAWING_THREAD_FAILED));
    };
    worker.onmessageerror = () => this.fail(new Error(DRAWING_THREAD_FAILED));
  }

  get usable(): boolean {
    return this.failure === null;
  }

  open(request: Extract<FrameWorkerRequest, { kind: 'open' }>): Promise<void> {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => this.fail(new Error(DRAWING_THREAD_FAILED)), OPEN_TIMEOUT_MS);
      this.opened = {
        resolve: () => {
          clearTimeout(timer);
          resolve();
        },
        reject: (error) => {
          clearTimeout(timer);
          reject(error);
        },
      };
      this.worker.postMessage(request);
    });
  }

  draw(id: number, request: Extract<FrameWorkerRequest, { kind: 'draw' }>): Promise<VideoFrame> {
    const images = [request.pictures.screen, request.pictures.camera, request.pictures.primary].flatMap((picture) => (picture === undefined ? [] : [picture.image]));
    if (this.failure !== null) {
      for (const image of images) image.close();
      return Promise.reject(this.failure);
    }
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve: (frame) => resolve(frame as VideoFrame), reject });
      this.worker.postMessage(request, images);
    });
  }

  draw_pixels(id: number, request: Extract<FrameWorkerRequest, { kind: 'pixels' }>): Promise<Uint8Array<ArrayBuffer>> {
    if (this.failure !== null) return Promise.reject(this.failure);
    const buffers = [request.pictures.screen, request.pictures.camera, request.pictures.primary].flatMap((picture) => (picture === undefined ? [] : [picture.data]));
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve: (pixels) => resolve(pixels as Uint8Array<ArrayBuffer>), reject });
      this.worker.postMessage(request, buffers);
    });
  }

  stop(): void {
    this.fail(new Error(DRAWING_THREAD_FAILED));
    this.worker.terminate();
  }

  private reply(reply: FrameWorkerReply): void {
    if (reply.kind === 'ready') {
      this.opened?.resolve();
      this.opened = null;
      return;
    }
    if (reply.kind === 'frame') {
      const waiting = this.take(reply.id);
      if (waiting === undefined) reply.frame.close();
      else waiting.resolve(reply.frame);
    } else if (reply.kind === 'pixels') {
      this.take(reply.id)?.resolve(new Uint8Array(reply.pixels));
    } else if (reply.id === null) {
      this.fail(new Error(reply.message));
    } else {
      this.take(reply.id)?.reject(new Error(reply.message));
    }
  }

  private take(id: number): Waiting | undefined {
    const waiting = this.pending.get(id);
    this.pending.delete(id);
    return waiting;
  }

  private fail(error: Error): void {
    this.failure ??= error;
    this.opened?.reject(error);
    this.opened = null;
    for (const waiting of this.pending.values()) waiting.reject(error);
    this.pending.clear();
  }
}

/** The threads a machine of `cores` cores draws with. */
export function drawing_threads(cores: number | undefined): number {
  return Math.max(1, Math.min(MAX_THREADS, (cores ?? 2) - 1));
}

// Frames drawn to pixels convert them in script on each thread, work that grows with the threads
// given it; the page, the network and the encoder keep two cores.
const MAX_PIXEL_THREADS = 6;

/** The threads a machine of `cores` cores draws frames to pixels with. */
export function pixel_drawing_threads(cores: number | undefined): number {
  return Math.max(1, Math.min(MAX_PIXEL_THREADS, (cores ?? 3) - 2));
}

function can_draw_elsewhere(scope: typeof globalThis): boolean {
  return typeof scope.Worker === 'function' && typeof scope.OffscreenCanvas === 'function' && typeof scope.VideoFrame === 'function';
}

/**
 * Threads ready to draw frames of the edit at the size given, or null where the web view cannot
 * draw off the page (no workers, off-screen canvases or video frames) or a thread fails to start:
 * the page then draws the frames itself.
 */
export async function open_frame_workers(setup: FrameWorkersSetup, scope: typeof globalThis = globalThis): Promise<FrameWorkers | null> {
  if (!can_draw_elsewhere(scope)) return null;
  const count = setup.threads ?? drawing_threads(scope.navigator?.hardwareConcurrency);
  const threads: DrawingThread[] = [];
  try {
    for (let k = 0; k < count; k += 1) threads.push(new DrawingThread(new Worker(new URL('./frame_worker.ts', import.meta.url), { type: 'module', name: 'frame drawing' })));
    const open = { kind: 'open', width: setup.width, height: setup.height, render: setup.render, options: setup.options } as const;
    await Promise.all(threads.map((thread) => thread.open(open)));
  } catch {
    for (const thread of threads) thread.stop();
    return null;
  }
  let next = 0;
  const least_busy = () => threads.filter((thread) => thread.usable).reduce<DrawingThread | null>((best, thread) => (best === null || thread.pending.size < best.pending.size ? thread : best), null) ?? threads[0]!;
  return {
    threads: count,
    draw: (request, pictures, timing) => {
      next += 1;
      return least_busy().draw(next, { kind: 'draw', id: next, request, pictures, ...timing });
    },
    draw_pixels: (request, pictures, output) => {
      next += 1;
      return least_busy().draw_pixels(next, { kind: 'pixels', id: next, request, pictures, output });
    },
    close: () => {
      for (const thread of threads) thread.stop();
    },
  };
}
