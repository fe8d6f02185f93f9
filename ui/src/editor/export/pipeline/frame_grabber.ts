import type { ExportRequest } from './export_request';
import { seek_video } from './export_sources';
import { NO_CANVAS } from './export_texts';
import { draw_at, prepare, seek_media } from './prepared_edit';

const END_ROOM_MS = 34;
const IMAGE_QUALITY = 0.92;
const LUMA_SIZE = { width: 32, height: 18 } as const;
export const FRAME_NOT_MADE = 'The frame could not be turned into an image.';

export interface GrabOptions {
  /** The image type, "image/png" unless given. */
  readonly type?: string;
  /** The screen recording alone at its own size, without the edit. */
  readonly raw?: boolean;
  readonly signal?: AbortSignal;
}

export interface FrameGrabber {
  readonly width: number;
  readonly height: number;
  grab(timeMs: number, options?: GrabOptions): Promise<{ readonly blob: Blob; readonly width: number; readonly height: number }>;
  /** One grey value per pixel of the recording's frame drawn small: round(0.299 R + 0.587 G + 0.114 B). */
  luma(timeMs: number, size?: { readonly width: number; readonly height: number }): Promise<number[]>;
  dispose(): void;
}

/** Grey values of RGBA pixels. */
export function luma_values(pixels: Uint8ClampedArray): number[] {
  const values: number[] = [];
  for (let at = 0; at + 3 < pixels.length; at += 4) values.push(Math.round(0.299 * pixels[at]! + 0.587 * pixels[at + 1]! + 0.114 * pixels[at + 2]!));
  return values;
}

function to_blob(canvas: HTMLCanvasElement, type: string): Promise<Blob> {
  return new Promise((resolve, reject) => canvas.toBlob((blob) => (blob !== null ? resolve(blob) : reject(new Error(FRAME_NOT_MADE))), type, IMAGE_QUALITY));
}

type GrabRequest = Omit<ExportRequest, 'format' | 'frameRate' | 'quality' | 'preferHevc' | 'fps' | 'encoder' | 'onProgress'>;

/** Still frames of an edit, prepared as an export is; requests run one after another, in order. */
export async function open_frame_grabber(request: GrabRequest): Promise<FrameGrabber> {
  const prepared = await prepare(request);
  const { canvas, sources } = prepared;
  const lastMs = Math.max(0, request.durationMs - END_ROOM_MS);
  let queue: Promise<unknown> = Promise.resolve();
  const serial = <T>(work: () => Promise<T>): Promise<T> => {
    const next = queue.then(work, work);
    queue = next.catch(() => undefined);
    return next;
  };
  const seek_all = async (timeMs: number, signal: AbortSignal | undefined) => {
    const time = Math.min(lastMs, Math.max(0, timeMs));
    await Promise.all(sources.all.map((element) => seek_video(element, time, signal)));
    return time;
  };
  return {
    width: canvas.width,
    height: canvas.height,
    grab: (timeMs, options = {}) =>
      serial(async () => {
        const time = await seek_all(timeMs, options.signal ?? request.signal);
        if (options.raw === true) {
          const video = sources.screen ?? sources.primary;
          const still = document.createElement('canvas');
          still.width = video.videoWidth;
          still.height = video.videoHeight;
          const context = still.getContext('2d');
          if (context === null) throw new Error(NO_CANVAS);
          context.drawImage(video, 0, 0);
          return { blob: await to_blob(still, options.type ?? 'image/png'), width: still.width, height: still.height };
        }
        await seek_media(prepared, time, options.signal ?? request.signal);
        draw_at(prepared, time);
        return { blob: await to_blob(canvas, options.type ?? 'image/png'), width: canvas.width, height: canvas.height };
      }),
    luma: (timeMs, size = LUMA_SIZE) =>
      serial(async () => {
        await seek_all(timeMs, request.signal);
        const small = document.createElement('canvas');
        small.width = size.width;
        small.height = size.height;
        const context = small.getContext('2d', { willReadFrequently: true });
        if (context === null) throw new Error(NO_CANVAS);
        context.drawImage(sources.screen ?? sources.primary, 0, 0, size.width, size.height);
        return luma_values(context.getImageData(0, 0, size.width, size.height).data);
      }),
    dispose: () => prepared.dispose(),
  };
}
