import { frame_statistics, STATISTICS_SIZE, type FrameStatistics } from '../../edit_model/look/auto_title_theme';
import { WAIT_FOR_PREVIEW } from '../../edit_model/look/thumbnail_capture';
import type { Picture } from '../../render/render_types';

/** A still of the preview at the playhead, with its colour statistics when they could be read. */
export interface PlayheadFrame {
  readonly picture: Picture;
  readonly statistics: FrameStatistics | null;
  /** When it was read (the page's clock), telling one read from the next. */
  readonly readAt: number;
}

const PLACEHOLDER = { width: 640, height: 360 } as const;

/** The picture the video element shows now, copied so that later frames do not change it. */
export function read_playhead_frame(video: HTMLVideoElement | null): PlayheadFrame {
  if (video === null || video.readyState < HTMLMediaElement.HAVE_CURRENT_DATA || video.videoWidth === 0) throw new Error(WAIT_FOR_PREVIEW);
  const canvas = document.createElement('canvas');
  canvas.width = video.videoWidth;
  canvas.height = video.videoHeight;
  const context = canvas.getContext('2d');
  if (context === null) throw new Error(WAIT_FOR_PREVIEW);
  context.drawImage(video, 0, 0);
  return { picture: { image: canvas, width: canvas.width, height: canvas.height }, statistics: statistics_of(canvas), readAt: performance.now() };
}

/** A neutral still for when no frame can be read; it gives no statistics. */
export function placeholder_frame(): PlayheadFrame {
  const canvas = document.createElement('canvas');
  canvas.width = PLACEHOLDER.width;
  canvas.height = PLACEHOLDER.height;
  const context = canvas.getContext('2d');
  if (context !== null) {
    const gradient = context.createLinearGradient(0, 0, 0, PLACEHOLDER.height);
    gradient.addColorStop(0, '#4b5563');
    gradient.addColorStop(1, '#1f2937');
    context.fillStyle = gradient;
    context.fillRect(0, 0, PLACEHOLDER.width, PLACEHOLDER.height);
  }
  return { picture: { image: canvas, width: PLACEHOLDER.width, height: PLACEHOLDER.height }, statistics: null, readAt: performance.now() };
}

function statistics_of(source: HTMLCanvasElement): FrameStatistics | null {
  const small = document.createElement('canvas');
  small.width = STATISTICS_SIZE.width;
  small.height = STATISTICS_SIZE.height;
  const context = small.getContext('2d', { willReadFrequently: true });
  if (context === null) return null;
  context.drawImage(source, 0, 0, small.width, small.height);
  try {
    return frame_statistics(context.getImageData(0, 0, small.width, small.height).data);
  } catch {
    return null;
  }
}
