import { show_frame_at } from '../../common/video_presentation';
import { GifWriter } from './gif_encoder';
import { gif_frame_times, gif_size, type GifSettings } from './gif_settings';

export const GIF_CANCELED = 'The GIF export was canceled.';
export const VIDEO_NOT_READ = 'The rendered video could not be read back to make the GIF.';
export const NO_LENGTH = 'The rendered video has no length to turn into a GIF.';
export const NO_PICTURE = 'The rendered video has no picture to turn into a GIF.';
export const NO_FRAME_READS = 'This browser cannot read video frames to make a GIF.';
const waiting_timed_out = (event: string) => `Timed out waiting for the video (${event}).`;

const WAIT_MS = 15_000;

function wait(video: HTMLVideoElement, event: string, signal: AbortSignal | undefined): Promise<void> {
  return new Promise((resolve, reject) => {
    const done = (action: () => void) => {
      clearTimeout(timer);
      video.removeEventListener(event, onEvent);
      video.removeEventListener('error', onError);
      signal?.removeEventListener('abort', onAbort);
      action();
    };
    const onEvent = () => done(resolve);
    const onError = () => done(() => reject(new Error(VIDEO_NOT_READ)));
    const onAbort = () => done(() => reject(new DOMException(GIF_CANCELED, 'AbortError')));
    const timer = setTimeout(() => done(() => reject(new Error(waiting_timed_out(event)))), WAIT_MS);
    video.addEventListener(event, onEvent, { once: true });
    video.addEventListener('error', onError, { once: true });
    signal?.addEventListener('abort', onAbort, { once: true });
  });
}

function seek(video: HTMLVideoElement, ms: number, signal: AbortSignal | undefined): Promise<void> {
  return show_frame_at(video, ms / 1000, {
    ...(signal !== undefined ? { signal } : {}),
    timeout_ms: WAIT_MS,
    tolerance_s: 0.0005,
    timed_out: (awaited) => new Error(waiting_timed_out(awaited)),
    failed: () => new Error(VIDEO_NOT_READ),
    aborted: () => new DOMException(GIF_CANCELED, 'AbortError'),
  });
}

export interface GifFromVideoOptions {
  readonly signal?: AbortSignal;
  readonly onProgress?: (fraction: number) => void;
  /**
   * The finished length the video was rendered for. A recording made in real time runs past it
   * when the machine is busy (its stop comes late); only this much of it becomes the GIF, so the
   * GIF has the frames and the length its dialog announced.
   */
  readonly lengthMs?: number;
}

/** Turns a rendered video into an animated GIF, frame by frame at the settings' rate and width. */
export async function gif_from_video(file: Blob, settings: GifSettings, options: GifFromVideoOptions = {}): Promise<Blob> {
  const { signal } = options;
  const address = URL.createObjectURL(file);
  const video = document.createElement('video');
  video.muted = true;
  video.preload = 'auto';
  video.playsInline = true;
  try {
    const loaded = wait(video, 'loadeddata', signal);
    video.src = address;
    await loaded;
    let length = video.duration * 1000;
    if (!(length > 0) || !Number.isFinite(length)) {
      // A recorder's file may not know its length until the end has been read.
      const changed = wait(video, 'durationchange', signal).catch(() => undefined);
      video.currentTime = 1e7;
      await changed;
      length = video.duration * 1000;
    }
    if (!(length > 0) || !Number.isFinite(length)) throw new Error(NO_LENGTH);
    if (options.lengthMs !== undefined && options.lengthMs > 0) length = Math.min(length, options.lengthMs);
    if (video.videoWidth === 0 || video.videoHeight === 0) throw new Error(NO_PICTURE);
    const { width, height } = gif_size(video.videoWidth, video.videoHeight, settings.maxWidth);
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    if (context === null) throw new Error(NO_FRAME_READS);
    const writer = new GifWriter(width, height, settings.quality, settings.loop);
    const times = gif_frame_times(length, settings.fps);
    for (let index = 0; index < times.length; index += 1) {
      if (signal?.aborted === true) throw new DOMException(GIF_CANCELED, 'AbortError');
      const time = times[index]!;
      await seek(video, time.atMs, signal);
      context.drawImage(video, 0, 0, width, height);
      writer.add(context.getImageData(0, 0, width, height).data, time.delay);
      options.onProgress?.((index + 1) / times.length);
      if (index % 4 === 3) await new Promise((resolve) => setTimeout(resolve, 0));
    }
    return writer.finish();
  } finally {
    video.removeAttribute('src');
    video.load();
    URL.revokeObjectURL(address);
  }
}
