import type { HandedPicture, HandedPictures } from '../../../render/frame_worker';
import { open_frame_workers, type FrameWorkers } from '../../../render/frame_workers';
import type { Picture, RenderSources } from '../../../render/render_types';
import { video_frame_of } from '../../../common/video_presentation';
import { export_frame_wait } from './export_sources';
import type { ScheduledFrame } from '../frame_schedule';
import type { FrameInProgress } from './direct_encode';
import type { ExportFrameSources } from './frame_sources';
import { draw_at, export_overlay_options, needs_the_page, seek_media, type Prepared } from './prepared_edit';

/** How a direct export draws its frames, in schedule order. */
export interface ExportFrameDrawing {
  readonly startFrame: (frame: ScheduledFrame) => Promise<FrameInProgress>;
  /** How many frames may be drawing at once. */
  readonly ahead: number;
  close(): void;
}

/**
 * A picture of the frame as a frame of its own that a drawing thread may take. A decoded frame
 * stays the feed's; a video element gives the frame it shows, once it has one: a layer left out
 * would be exported black.
 */
async function handed(picture: Picture, timestampUs: number, signal: AbortSignal | undefined): Promise<HandedPicture> {
  const { image } = picture;
  const frame =
    image instanceof VideoFrame
      ? image.clone()
      : image instanceof HTMLVideoElement
        ? await video_frame_of(image, { timestamp: timestampUs }, export_frame_wait(image, signal))
        : new VideoFrame(image, { timestamp: timestampUs });
  return { image: frame, width: picture.width, height: picture.height };
}

async function handed_pictures(sources: RenderSources, timestampUs: number, signal: AbortSignal | undefined): Promise<HandedPictures> {
  const pictures: { screen?: HandedPicture; camera?: HandedPicture; primary?: HandedPicture } = {};
  for (const layer of ['screen', 'camera', 'primary'] as const) {
    const picture = sources[layer];
    if (picture !== null && picture !== undefined) pictures[layer] = await handed(picture, timestampUs, signal);
  }
  return pictures;
}

function on_the_page(prepared: Prepared, frames: ExportFrameSources, signal: AbortSignal | undefined): ExportFrameDrawing {
  return {
    startFrame: async (frame) => {
      const [pictures] = await Promise.all([frames.at(frame.sourceTimeMs), seek_media(prepared, frame.sourceTimeMs, signal)]);
      draw_at(prepared, frame.sourceTimeMs, pictures);
      return { finished: Promise.resolve(new VideoFrame(prepared.canvas, { timestamp: frame.timestampUs, duration: frame.durationUs })) };
    },
    ahead: 1,
    close: () => undefined,
  };
}

function on_threads(prepared: Prepared, frames: ExportFrameSources, workers: FrameWorkers, signal: AbortSignal | undefined): ExportFrameDrawing {
  const { width, height } = prepared.canvas;
  return {
    startFrame: async (frame) => {
      const pictures = await handed_pictures(await frames.at(frame.sourceTimeMs), frame.timestampUs, signal);
      return { finished: workers.draw({ width, height, sourceTimeMs: frame.sourceTimeMs }, pictures, { timestampUs: frame.timestampUs, durationUs: frame.durationUs }) };
    },
    // Each thread has a frame queued behind the one it draws.
    ahead: 2 * workers.threads,
    close: () => workers.close(),
  };
}

/**
 * Frames drawn on drawing threads, several at once, where the web view has them; else on the
 * page's canvas one by one, as is an edit with the camera cut-out or media overlays, whose
 * sources live on the page.
 */
export async function open_export_frame_drawing(prepared: Prepared, frames: ExportFrameSources, signal: AbortSignal | undefined): Promise<ExportFrameDrawing> {
  if (needs_the_page(prepared)) return on_the_page(prepared, frames, signal);
  const { width, height } = prepared.canvas;
  const workers = await open_frame_workers({ width, height, render: prepared.render, options: export_overlay_options() });
  return workers === null ? on_the_page(prepared, frames, signal) : on_threads(prepared, frames, workers, signal);
}
