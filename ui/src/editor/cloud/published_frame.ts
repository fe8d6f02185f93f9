import { show_frame_at } from '../../common/video_presentation';
import { canvas_to_jpeg, FRAME_TIMEOUT_MS, thumbnail_frame_wait, wait_for_video } from '../../edit_model/look/thumbnail_capture';

export const PUBLISHED_UNREADABLE = 'The published video could not be read';

const MAX_THUMBNAIL_WIDTH = 1280;
const THUMBNAIL_QUALITY = 0.85;
const LATEST_FRAME_S = 1;
const FRAME_SHARE = 0.1;

/** A thumbnail of the published video (null when none could be drawn) and the video's pixel size. */
export interface PublishedFrame {
  readonly thumbnail: Blob | null;
  readonly width: number;
  readonly height: number;
}

async function draw_thumbnail(video: HTMLVideoElement, width: number, height: number, signal: AbortSignal): Promise<Blob> {
  const at = Math.min(LATEST_FRAME_S, Math.max(0, video.duration * FRAME_SHARE));
  await show_frame_at(video, at, thumbnail_frame_wait(signal));
  const scale = Math.min(1, MAX_THUMBNAIL_WIDTH / Math.max(1, width));
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(width * scale);
  canvas.height = Math.round(height * scale);
  const context = canvas.getContext('2d');
  if (context === null) throw new Error(PUBLISHED_UNREADABLE);
  context.drawImage(video, 0, 0, canvas.width, canvas.height);
  return canvas_to_jpeg(canvas, THUMBNAIL_QUALITY);
}

/**
 * Loads the published file at `address` and draws the frame a tenth into it (at most a second
 * in) as a JPEG up to 1280 pixels wide. Rejects when the file does not load in time; a frame
 * that cannot be drawn gives no thumbnail but keeps the size.
 */
export async function readPublishedFrame(address: string): Promise<PublishedFrame> {
  const video = document.createElement('video');
  video.muted = true;
  video.crossOrigin = 'anonymous';
  video.preload = 'auto';
  const timeout = new AbortController();
  const timer = setTimeout(() => timeout.abort(), FRAME_TIMEOUT_MS);
  try {
    const loaded = wait_for_video(video, 'loadeddata', timeout.signal);
    video.src = address;
    await loaded.catch(() => {
      throw new Error(PUBLISHED_UNREADABLE);
    });
    const width = video.videoWidth;
    const height = video.videoHeight;
    // A frame that cannot be drawn only costs the thumbnail.
    const thumbnail = await draw_thumbnail(video, width, height, timeout.signal).catch(() => null);
    return { thumbnail, width, height };
  } finally {
    clearTimeout(timer);
    video.removeAttribute('src');
    video.load();
  }
}
