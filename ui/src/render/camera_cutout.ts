/**
 * The camera cut-out: the person separated from the background by a selfie-segmentation model,
 * loaded from this build's own files when first needed, and drawn through a mask per video frame.
 */
import type { Rect } from '../common/frame_paint';
import type { ImageSegmenter } from '@mediapipe/tasks-vision';
import { MODEL_INPUT_WIDTH, model_input_size, type PreviousConfidences, write_mask } from './cutout_mask';
import type { CutoutRenderer } from './render_types';

const RUNTIME_FOLDER = '/vendor/mediapipe/wasm';
const MODEL_PATH = '/models/selfie_segmenter_landscape.tflite';
const LOAD_TIMEOUT_MS = 20_000;
const SCRATCH_LIMIT = 2048;
const INVISIBLE = 0.001;
const HAVE_CURRENT_DATA = 2;
export const CUTOUT_UNAVAILABLE_WARNING = 'Camera cutout is unavailable; showing Camera overlay instead.';

/** What the cut-out needs of a segmenter: person confidences (0 to 1) per pixel of an image. */
export interface PersonSegmenter {
  /** One value per pixel of the mask, row by row, or null when the segmenter gave nothing. */
  segment(image: HTMLCanvasElement | OffscreenCanvas): { readonly width: number; readonly height: number; readonly values: Float32Array } | null;
}

type Canvas = HTMLCanvasElement | OffscreenCanvas;
type Context2D = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

interface MaskRecord {
  readonly input: Canvas;
  readonly mask: Canvas;
  readonly videoWidth: number;
  readonly videoHeight: number;
  pixels: ImageData | null;
  previous: PreviousConfidences | null;
  timeS: number;
  ready: boolean;
}

function canvas(width: number, height: number): Canvas {
  if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(width, height);
  const element = document.createElement('canvas');
  element.width = width;
  element.height = height;
  return element;
}

function context_of(target: Canvas): Context2D {
  const context = target.getContext('2d', { willReadFrequently: true }) as Context2D | null;
  if (context === null) throw new Error('No 2D context for the cut-out');
  return context;
}

/**
 * A camera picture's size, time and mask record: a video element's own; a decoded frame's by its
 * timestamp, the frames of a camera sharing one record as an element's do; a still's without a
 * time, so each call segments it again.
 */
function frame_facts(video: CanvasImageSource, frames: object): { key: object; width: number; height: number; timeS: number; ready: boolean } {
  if (typeof HTMLVideoElement !== 'undefined' && video instanceof HTMLVideoElement) {
    return { key: video, width: video.videoWidth, height: video.videoHeight, timeS: video.currentTime, ready: video.readyState >= HAVE_CURRENT_DATA };
  }
  if (typeof VideoFrame !== 'undefined' && video instanceof VideoFrame) {
    return { key: frames, width: video.displayWidth, height: video.displayHeight, timeS: video.timestamp / 1e6, ready: true };
  }
  const sized = video as { width?: number; height?: number };
  return { key: video, width: typeof sized.width === 'number' ? sized.width : 0, height: typeof sized.height === 'number' ? sized.height : 0, timeS: Number.NaN, ready: true };
}

/** The renderer over a segmenter: masks per camera video (weakly held) and one scratch canvas. */
export function create_cutout_renderer(segmenter: PersonSegmenter): CutoutRenderer {
  const records = new WeakMap<object, MaskRecord>();
  const decodedFrames = {};
  let scratch: Canvas | null = null;

  const maskFor = (video: CanvasImageSource): MaskRecord | null => {
    const facts = frame_facts(video, decodedFrames);
    if (!facts.ready || !(facts.width > 0) || !(facts.height > 0)) return null;
    let record = records.get(facts.key);
    if (record === undefined || record.videoWidth !== facts.width || record.videoHeight !== facts.height) {
      const size = model_input_size(facts.width, facts.height);
      record = { input: canvas(size.width, size.height), mask: canvas(1, 1), videoWidth: facts.width, videoHeight: facts.height, pixels: null, previous: null, timeS: Number.NaN, ready: false };
      records.set(facts.key, record);
    }
    if (record.ready && record.timeS === facts.timeS) return record;
    const input = context_of(record.input);
    input.drawImage(video, 0, 0, record.input.width, record.input.height);
    let result: ReturnType<PersonSegmenter['segment']> = null;
    try {
      result = segmenter.segment(record.input);
    } catch {
      // A frame the segmenter fails on has no new mask; the previous one, if any, stands.
    }
    if (result !== null && result.values.length === result.width * result.height && result.width > 0) {
      if (record.mask.width !== result.width || record.mask.height !== result.height) {
        record.mask.width = result.width;
        record.mask.height = result.height;
        record.pixels = null;
        record.previous = null;
      }
      record.pixels ??= new ImageData(result.width, result.height);
      record.previous = write_mask(result.values, record.previous, facts.timeS, record.pixels.data);
      context_of(record.mask).putImageData(record.pixels, 0, 0);
    } else if (record.previous === null) {
      return null;
    }
    record.timeS = facts.timeS;
    record.ready = true;
    return record;
  };

  return {
    draw(context, video, source: Rect, destination: Rect, { alpha, mirror }) {
      if (alpha <= INVISIBLE || destination.width < 1 || destination.height < 1) return true;
      const record = maskFor(video);
      if (record === null) return false;
      const k = Math.min(1, SCRATCH_LIMIT / Math.max(destination.width, destination.height));
      const width = Math.max(1, Math.round(destination.width * k));
      const height = Math.max(1, Math.round(destination.height * k));
      if (scratch === null) scratch = canvas(width, height);
      if (scratch.width !== width || scratch.height !== height) {
        scratch.width = width;
        scratch.height = height;
      }
      const paint = context_of(scratch);
      paint.save();
      paint.globalCompositeOperation = 'copy';
      paint.imageSmoothingEnabled = true;
      paint.drawImage(video, source.x, source.y, source.width, source.height, 0, 0, width, height);
      paint.globalCompositeOperation = 'destination-in';
      const sx = record.mask.width / record.videoWidth;
      const sy = record.mask.height / record.videoHeight;
      paint.drawImage(record.mask, source.x * sx, source.y * sy, source.width * sx, source.height * sy, 0, 0, width, height);
      paint.restore();

      context.save();
      context.globalAlpha *= alpha;
      if (mirror) {
        context.translate(destination.x * 2 + destination.width, 0);
        context.scale(-1, 1);
      }
      context.drawImage(scratch, destination.x, destination.y, destination.width, destination.height);
      context.restore();
      return true;
    },
  };
}

/** Draws the cut-out of `video` with `renderer`: true when drawn or nothing needed drawing, false while no mask is ready. */
export function draw_cutout(
  renderer: CutoutRenderer,
  context: CanvasRenderingContext2D,
  video: CanvasImageSource,
  source: Rect,
  destination: Rect,
  options: { readonly alpha: number; readonly mirror: boolean },
): boolean {
  return renderer.draw(context, video, source, destination, options);
}

/** The library's segmenter on this build's runtime and model, created on the CPU, else on the GPU. */
async function load_segmenter(): Promise<PersonSegmenter> {
  const vision = await import('@mediapipe/tasks-vision');
  const fileset = await vision.FilesetResolver.forVisionTasks(RUNTIME_FOLDER);
  const create = (delegate: 'CPU' | 'GPU') =>
    vision.ImageSegmenter.createFromOptions(fileset, {
      baseOptions: { modelAssetPath: MODEL_PATH, delegate },
      runningMode: 'IMAGE',
      outputConfidenceMasks: true,
      outputCategoryMask: false,
    });
  const wrap = (segmenter: ImageSegmenter): PersonSegmenter => ({
    segment(image) {
      let found: { width: number; height: number; values: Float32Array } | null = null;
      segmenter.segment(image, (result) => {
        const mask = result.confidenceMasks?.[0];
        // The values belong to the library until the callback returns: they are copied out.
        if (mask !== undefined) found = { width: mask.width, height: mask.height, values: mask.getAsFloat32Array().slice() };
      });
      return found;
    },
  });
  // A segmenter is kept only once it has segmented a picture: a web view without what the runtime
  // needs (WebGL among it) creates one that throws on its first frame.
  const working = async (delegate: 'CPU' | 'GPU') => {
    const segmenter = await create(delegate);
    try {
      wrap(segmenter).segment(canvas(MODEL_INPUT_WIDTH, 16));
      return wrap(segmenter);
    } catch (error) {
      segmenter.close();
      throw error;
    }
  };
  return working('CPU').catch(() => working('GPU'));
}

class LoadTimedOut extends Error {}

function within<T>(promise: Promise<T>, ms: number): Promise<T> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new LoadTimedOut('The segmenter did not load in time')), ms);
    promise.then(
      (value) => {
        clearTimeout(timer);
        resolve(value);
      },
      (error: unknown) => {
        clearTimeout(timer);
        reject(error instanceof Error ? error : new Error(String(error)));
      },
    );
  });
}

let shared: Promise<CutoutRenderer | null> | null = null;
let loaded: CutoutRenderer | null = null;

/**
 * The page's cut-out renderer: one attempt at a time, shared by every caller once it succeeds.
 * A time-out or failure gives null (a failure with a warning), and the next request tries again.
 */
export function get_cutout_renderer(load: () => Promise<PersonSegmenter> = load_segmenter): Promise<CutoutRenderer | null> {
  if (loaded !== null) return Promise.resolve(loaded);
  shared ??= within(load(), LOAD_TIMEOUT_MS).then(
    (segmenter) => {
      loaded = create_cutout_renderer(segmenter);
      return loaded;
    },
    (error: unknown) => {
      if (!(error instanceof LoadTimedOut)) console.warn(CUTOUT_UNAVAILABLE_WARNING, error);
      shared = null;
      return null;
    },
  );
  return shared;
}
