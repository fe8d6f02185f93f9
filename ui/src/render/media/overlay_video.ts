// Clip overlays on hidden video elements: made, readied, their frames captured for exports.
import type { OverlayObject } from '../../edit_model/state/edit_state_types';
import { video_frame_of } from '../../common/video_presentation';
import { CLIP_FORMAT_UNPLAYABLE, MEDIA_LOAD_TIMEOUT_MS, canceled, media_load_message, settle } from './media_load';
import type { MediaSource, OverlayVideo, VideoStill } from './media_source_types';

const HIDDEN_STYLE = 'position:fixed;left:-10000px;top:0;width:2px;height:2px;opacity:0;pointer-events:none';
export const OVERLAY_VIDEO_ATTRIBUTE = 'data-media-overlay-video';

export function is_ready(element: HTMLVideoElement): boolean {
  return element.readyState >= HTMLMediaElement.HAVE_CURRENT_DATA && element.videoWidth > 0;
}

/** A hidden, preloaded, inline element for a clip; muted unless its sound is heard. */
export function hidden_video(address: string, audible: boolean, cross_origin: boolean): HTMLVideoElement {
  const element = document.createElement('video');
  element.setAttribute('style', HIDDEN_STYLE);
  element.setAttribute(OVERLAY_VIDEO_ATTRIBUTE, '');
  element.preload = 'auto';
  element.playsInline = true;
  element.muted = !audible;
  element.loop = false;
  if (cross_origin) element.crossOrigin = 'anonymous';
  element.src = address;
  document.body.append(element);
  return element;
}

/** Waits until the element has a frame to show; a format it cannot play gives its own sentence. */
export function video_ready(element: HTMLVideoElement, signal: AbortSignal | undefined): Promise<void> {
  const message = media_load_message('video');
  const events = ['loadeddata', 'canplay', 'resize', 'loadedmetadata'];
  let check = () => {};
  let failed = () => {};
  return settle<void>(
    signal,
    message,
    (done, fail) => {
      check = () => {
        if (is_ready(element)) done();
      };
      failed = () => {
        const code = element.error?.code;
        fail(new Error(code === MediaError.MEDIA_ERR_DECODE || code === MediaError.MEDIA_ERR_SRC_NOT_SUPPORTED ? CLIP_FORMAT_UNPLAYABLE : message));
      };
      for (const name of events) element.addEventListener(name, check);
      element.addEventListener('error', failed);
      if (element.error !== null) failed();
      else check();
    },
    () => {
      for (const name of events) element.removeEventListener(name, check);
      element.removeEventListener('error', failed);
    },
  );
}

/** The clip's length: the element's when it knows it, else the overlay's. */
export function clip_duration(element: HTMLVideoElement, overlay: Pick<OverlayObject, 'mediaDurationMs'>): number | null {
  if (Number.isFinite(element.duration) && element.duration > 0) return element.duration * 1000;
  return overlay.mediaDurationMs !== undefined && overlay.mediaDurationMs > 0 ? overlay.mediaDurationMs : null;
}

function is_blank(context: CanvasRenderingContext2D, width: number, height: number): boolean {
  try {
    const centre = context.getImageData(Math.floor(width / 2), Math.floor(height / 2), 1, 1).data[3];
    const corner = context.getImageData(Math.min(1, width - 1), Math.min(1, height - 1), 1, 1).data[3];
    return centre === 0 && corner === 0;
  } catch {
    // A clip from another origin without CORS cannot be read back; it was drawn all the same.
    return false;
  }
}

/** The sentences of waits on a clip's element, with `signal` to give them up. */
export function clip_frame_wait(signal: AbortSignal | undefined) {
  const message = media_load_message('video');
  return {
    ...(signal !== undefined ? { signal } : {}),
    timeout_ms: MEDIA_LOAD_TIMEOUT_MS,
    timed_out: () => new Error(message),
    failed: () => new Error(message),
    aborted: canceled,
  };
}

/**
 * The element's current frame drawn into a canvas of its size. Some decoders hand the canvas an
 * empty picture for a frame just seeked to; then the frame is taken again through a VideoFrame,
 * once the web view has one to give.
 */
export async function capture_still(element: HTMLVideoElement, previous: VideoStill | null, signal?: AbortSignal): Promise<VideoStill> {
  const canvas = previous?.canvas ?? document.createElement('canvas');
  const width = Math.max(1, element.videoWidth);
  const height = Math.max(1, element.videoHeight);
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  const context = canvas.getContext('2d', { willReadFrequently: true })!;
  context.clearRect(0, 0, width, height);
  context.drawImage(element, 0, 0, width, height);
  if (is_blank(context, width, height) && typeof VideoFrame !== 'undefined') {
    const frame = await video_frame_of(element, { timestamp: Math.round(element.currentTime * 1e6) }, clip_frame_wait(signal));
    try {
      context.drawImage(frame, 0, 0, width, height);
    } finally {
      frame.close();
    }
  }
  return { canvas, timeMs: element.currentTime * 1000 };
}

/** The compositor's view of a clip: its captured still in an export, else the element while it has a frame. */
export function video_source(video: OverlayVideo): MediaSource {
  const { element } = video;
  return {
    get width() {
      return element.videoWidth || video.still?.canvas.width || 1;
    },
    get height() {
      return element.videoHeight || video.still?.canvas.height || 1;
    },
    durationMs: video.durationMs,
    frameAt: () => video.still?.canvas ?? (is_ready(element) ? element : null),
  };
}

/** Stops a clip and lets its element and file go. */
export function release_video(element: HTMLVideoElement): void {
  element.pause();
  element.removeAttribute('src');
  element.load();
  element.remove();
}
