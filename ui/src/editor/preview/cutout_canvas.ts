import { centred_source } from '../../render/camera_layer';
import type { CutoutRenderer } from '../../render/render_types';

/** What the cut-out canvas last showed: the camera's time and the canvas size. */
export interface CutoutPainted {
  timeS: number;
  width: number;
  height: number;
}

/**
 * Paints the cut-out of the camera video into `canvas` at its shown size (cover crop), when the
 * video's time or that size changed since `painted`. A frame whose mask is not ready leaves
 * `painted` as it was, so the next animation frame tries again: the answer is true then.
 */
export function paint_cutout(canvas: HTMLCanvasElement, video: HTMLVideoElement, renderer: CutoutRenderer, mirror: boolean, painted: CutoutPainted): boolean {
  const scale = window.devicePixelRatio || 1;
  const width = Math.max(1, Math.round(canvas.clientWidth * scale));
  const height = Math.max(1, Math.round(canvas.clientHeight * scale));
  if (video.videoWidth === 0 || (painted.timeS === video.currentTime && painted.width === width && painted.height === height)) return false;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const context = canvas.getContext('2d');
  if (context === null) return false;
  const whole = { x: 0, y: 0, width, height };
  context.clearRect(0, 0, width, height);
  const source = centred_source({ width: video.videoWidth, height: video.videoHeight }, whole);
  if (!renderer.draw(context, video, source, whole, { alpha: 1, mirror })) return true;
  painted.timeS = video.currentTime;
  painted.width = width;
  painted.height = height;
  return false;
}
