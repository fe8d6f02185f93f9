// Thumbnails of a recording: one frame, covering 1280 × 720, as JPEG.
import { show_frame_at, type FrameWaitOptions } from '../../common/video_presentation';

export const THUMBNAIL_SIZE = { width: 1280, height: 720 } as const;
const THUMBNAIL_BACKGROUND = '#0b0d14';
const THUMBNAIL_QUALITY = 0.86;
/** How long a detached video element may take to load a file and show a frame. */
export const FRAME_TIMEOUT_MS = 8000;

export const WAIT_FOR_PREVIEW = 'Wait for the video preview to load';
export const THUMBNAILS_UNAVAILABLE = 'Thumbnail creation is unavailable in this browser';
export const THUMBNAIL_FAILED = 'Could not create thumbnail';
export const FRAME_TIMED_OUT = 'Frame capture timed out';
export const FRAME_UNREADABLE = 'Could not read a frame from this recording';

/** Draws a picture of width × height scaled to cover the canvas, cropped to its centre. */
export function draw_cover(
  context: CanvasRenderingContext2D,
  picture: CanvasImageSource,
  width: number,
  height: number,
  target_width: number,
  target_height: number,
): void {
  const scale = Math.max(target_width / width, target_height / height);
  const w = width * scale;
  const h = height * scale;
  context.drawImage(picture, (target_width - w) / 2, (target_height - h) / 2, w, h);
}

export function canvas_to_jpeg(canvas: HTMLCanvasElement, quality: number, failure = THUMBNAIL_FAILED): Promise<Blob> {
  return new Promise((resolve, reject) =>
    canvas.toBlob((blob) => (blob !== null ? resolve(blob) : reject(new Error(failure))), 'image/jpeg', quality),
  );
}

/** A JPEG thumbnail of the frame a video element shows now. */
export async function capture_thumbnail(video: HTMLVideoElement): Promise<Blob> {
  if (video.readyState < HTMLMediaElement.HAVE_CURRENT_DATA || video.videoWidth === 0) throw new Error(WAIT_FOR_PREVIEW);
  const canvas = document.createElement('canvas');
  canvas.width = THUMBNAIL_SIZE.width;
  canvas.height = THUMBNAIL_SIZE.height;
  const context = canvas.getContext('2d');
  if (context === null) throw new Error(THUMBNAILS_UNAVAILABLE);
  context.fillStyle = THUMBNAIL_BACKGROUND;
  context.fillRect(0, 0, canvas.width, canvas.height);
  draw_cover(context, video, video.videoWidth, video.videoHeight, canvas.width, canvas.height);
  return canvas_to_jpeg(canvas, THUMBNAIL_QUALITY);
}

/** Waits for the element's event; rejects on its error, or when `signal` gives up waiting. */
export function wait_for_video(video: HTMLVideoElement, event: 'loadeddata', signal: AbortSignal): Promise<void> {
  return new Promise((resolve, reject) => {
    const done = () => {
      video.removeEventListener(event, done);
      video.removeEventListener('error', failed);
      resolve();
    };
    const failed = () => {
      video.removeEventListener(event, done);
      reject(new Error(FRAME_UNREADABLE));
    };
    video.addEventListener(event, done);
    video.addEventListener('error', failed, { once: true });
    signal.addEventListener('abort', () => reject(new Error(FRAME_TIMED_OUT)), { once: true });
  });
}

/** How a thumbnail waits for its frame: within FRAME_TIMEOUT_MS, or until `signal` gives up. */
export function thumbnail_frame_wait(signal: AbortSignal): FrameWaitOptions {
  return {
    signal,
    timeout_ms: FRAME_TIMEOUT_MS,
    timed_out: () => new Error(FRAME_TIMED_OUT),
    failed: () => new Error(FRAME_UNREADABLE),
    aborted: () => new Error(FRAME_TIMED_OUT),
  };
}

/**
 * Shows the frame at `ms` of the video at `address` in a detached, muted element and hands the
 * element to `use`; within FRAME_TIMEOUT_MS, and the element lets the file go afterwards.
 */
export async function with_frame_at<T>(address: string, ms: number, use: (video: HTMLVideoElement) => Promise<T>): Promise<T> {
  const video = document.createElement('video');
  video.muted = true;
  video.preload = 'auto';
  video.playsInline = true;
  const timeout = new AbortController();
  const timer = setTimeout(() => timeout.abort(), FRAME_TIMEOUT_MS);
  try {
    const loaded = wait_for_video(video, 'loadeddata', timeout.signal);
    video.src = address;
    await loaded;
    const position = Math.min(Math.max(0, ms / 1000), Math.max(0, video.duration - 0.05));
    await show_frame_at(video, position, thumbnail_frame_wait(timeout.signal));
    return await use(video);
  } finally {
    clearTimeout(timer);
    video.removeAttribute('src');
    video.load();
  }
}

/** A JPEG thumbnail of a recording's frame at `ms`, read in a detached, muted video element. */
export function capture_frame_at(address: string, ms: number): Promise<Blob> {
  return with_frame_at(address, ms, capture_thumbnail);
}
