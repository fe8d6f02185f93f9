import { video_frame_of } from '../../../common/video_presentation';
import type { PlanarPicture, PlanarPictures } from '../../../render/frame_worker';
import { open_frame_workers, pixel_drawing_threads, type FrameWorkers } from '../../../render/frame_workers';
import { read_pixels, type PixelOutput, type YuvMatrix } from '../../../render/planar_pixels';
import type { Picture, RenderSources } from '../../../render/render_types';
import { check_canceled } from './cancellation';
import { export_frame_wait } from './export_sources';
import type { ExportFrameSources } from './frame_sources';
import { draw_at, export_overlay_options, needs_the_page, seek_media, type Prepared } from './prepared_edit';

/** Frames drawn to their pixels, for an encoder or a GIF outside the web view's own encoders. */
export interface PixelDrawing {
  /**
   * Brings the sources to `sourceTimeMs` and starts drawing; resolves once the next frame may
   * start, with the frame's pixels to come in the drawing's output form.
   */
  start(sourceTimeMs: number): Promise<{ readonly pixels: Promise<Uint8Array<ArrayBuffer>> }>;
  /** How many frames may be drawing at once. */
  readonly ahead: number;
  close(): void;
}

/** The bytes of a picture's frame, which the feed keeps: copied out before the feed moves on. */
async function planar(picture: Picture, signal: AbortSignal | undefined): Promise<PlanarPicture> {
  const { image } = picture;
  const owned = image instanceof VideoFrame ? null : image instanceof HTMLVideoElement ? await video_frame_of(image, { timestamp: 0 }, export_frame_wait(image, signal)) : new VideoFrame(image, { timestamp: 0 });
  const frame = owned ?? (image as VideoFrame);
  try {
    const rect = frame.visibleRect;
    if (frame.format === null || rect === null) throw new Error('A video frame of an unknown layout cannot be drawn.');
    const data = new ArrayBuffer(frame.allocationSize());
    const layout = await frame.copyTo(data);
    return { data, format: frame.format, codedWidth: rect.width, codedHeight: rect.height, layout, matrix: yuv_matrix(frame), width: picture.width, height: picture.height };
  } finally {
    owned?.close();
  }
}

/** The matrix of a limited-range frame that script converts; null where the web view must (full range, other formats). */
function yuv_matrix(frame: VideoFrame): YuvMatrix | null {
  const space = frame.colorSpace;
  if (frame.format !== 'I420' || space.fullRange === true) return null;
  if (space.matrix === 'bt709') return 'bt709';
  if (space.matrix === 'smpte170m' || space.matrix === 'bt470bg') return 'bt601';
  // Unstated, as players read it: high definition is BT.709.
  return space.matrix === null && frame.codedHeight >= 720 ? 'bt709' : space.matrix === null ? 'bt601' : null;
}

async function planar_pictures(sources: RenderSources, signal: AbortSignal | undefined): Promise<PlanarPictures> {
  const pictures: { screen?: PlanarPicture; camera?: PlanarPicture; primary?: PlanarPicture } = {};
  for (const layer of ['screen', 'camera', 'primary'] as const) {
    const picture = sources[layer];
    if (picture !== null && picture !== undefined) pictures[layer] = await planar(picture, signal);
  }
  return pictures;
}

// Some web views ignore the source rectangle of a VideoFrame they draw (a zoom then shows the
// whole picture); a bitmap of it is drawn in part as asked.
async function as_bitmap(picture: Picture | null | undefined): Promise<Picture | null | undefined> {
  if (picture === null || picture === undefined || !(picture.image instanceof VideoFrame)) return picture;
  return { image: await createImageBitmap(picture.image), width: picture.width, height: picture.height };
}

function on_the_page(prepared: Prepared, frames: ExportFrameSources, output: PixelOutput, signal: AbortSignal | undefined): PixelDrawing {
  const { canvas, context } = prepared;
  return {
    start: async (sourceTimeMs) => {
      const [sources] = await Promise.all([frames.at(sourceTimeMs), seek_media(prepared, sourceTimeMs, signal)]);
      const [screen, camera, primary] = await Promise.all([as_bitmap(sources.screen), as_bitmap(sources.camera), as_bitmap(sources.primary)]);
      try {
        draw_at(prepared, sourceTimeMs, { ...sources, ...(screen != null ? { screen } : {}), ...(camera != null ? { camera } : {}), ...(primary != null ? { primary } : {}) });
      } finally {
        for (const picture of [screen, camera, primary]) if (picture?.image instanceof ImageBitmap) picture.image.close();
      }
      return { pixels: Promise.resolve(read_pixels(context, canvas.width, canvas.height, output)) };
    },
    ahead: 1,
    close: () => undefined,
  };
}

function on_threads(prepared: Prepared, frames: ExportFrameSources, workers: FrameWorkers, output: PixelOutput, signal: AbortSignal | undefined): PixelDrawing {
  const { width, height } = prepared.canvas;
  return {
    start: async (sourceTimeMs) => {
      const pictures = await planar_pictures(await frames.at(sourceTimeMs), signal);
      return { pixels: workers.draw_pixels({ width, height, sourceTimeMs }, pictures, output) };
    },
    ahead: 2 * workers.threads,
    close: () => workers.close(),
  };
}

/** Frames drawn to pixels on drawing threads where the edit allows, else on the page. */
export async function open_pixel_drawing(prepared: Prepared, frames: ExportFrameSources, output: PixelOutput, signal: AbortSignal | undefined): Promise<PixelDrawing> {
  if (needs_the_page(prepared)) return on_the_page(prepared, frames, output, signal);
  const { width, height } = prepared.canvas;
  const workers = await open_frame_workers({ width, height, render: prepared.render, options: export_overlay_options(), threads: pixel_drawing_threads(globalThis.navigator?.hardwareConcurrency) });
  return workers === null ? on_the_page(prepared, frames, output, signal) : on_threads(prepared, frames, workers, output, signal);
}

/**
 * The pixels of a frame at each source time, in order: the following frames draw while the
 * caller handles one. Stops with the cancellation error once `signal` fires.
 */
export async function* pixels_in_order(drawing: PixelDrawing, sourceTimes: readonly number[], signal: AbortSignal | undefined): AsyncGenerator<Uint8Array<ArrayBuffer>> {
  const drawn: { readonly pixels: Promise<Uint8Array<ArrayBuffer>> }[] = [];
  let started = 0;
  try {
    for (let index = 0; index < sourceTimes.length; index += 1) {
      check_canceled(signal);
      while (started < sourceTimes.length && drawn.length < Math.max(1, drawing.ahead)) {
        const next = await drawing.start(sourceTimes[started]!);
        // A frame that fails is reported when its turn comes, not while others are ahead of it.
        next.pixels.catch(() => undefined);
        drawn.push(next);
        started += 1;
      }
      yield await drawn.shift()!.pixels;
    }
  } finally {
    drawn.splice(0);
  }
}
