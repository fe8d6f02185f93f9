// A thread that draws exported frames: the page hands it the edit once, then each frame's pictures,
// and it answers with the finished frame. It draws with the compositor the page itself uses, on a
// canvas set up as the page's, so a frame drawn here has the pixels the page would give it.
import { draw_frame } from './draw_frame';
import { frame_context } from './frame_context';
import type { OverlayOptions } from './overlays';
import { prepare_render_input, type RenderInputOptions } from './render_input';
import { read_pixels, yuv420_to_rgba, type PixelOutput, type YuvMatrix } from './planar_pixels';
import type { FrameRequest, Picture, RenderInput } from './render_types';

/** A picture handed to a drawing thread: a frame it owns and closes once drawn. */
export interface HandedPicture {
  readonly image: VideoFrame;
  readonly width: number;
  readonly height: number;
}

export interface HandedPictures {
  readonly screen?: HandedPicture;
  readonly camera?: HandedPicture;
  readonly primary?: HandedPicture;
}

/**
 * A picture handed over as the bytes of its planes, as `VideoFrame.copyTo` gives them. Some web
 * views draw a frame handed to another thread before its pixels are there (black), and ignore a
 * frame's source rectangle (no zoom or crop); bytes are rebuilt into a picture that has neither fault.
 */
export interface PlanarPicture {
  readonly data: ArrayBuffer;
  readonly format: VideoPixelFormat;
  readonly codedWidth: number;
  readonly codedHeight: number;
  readonly layout: readonly PlaneLayout[];
  /** The YUV matrix of limited-range I420 bytes converted in script; null to let the web view convert. */
  readonly matrix: YuvMatrix | null;
  readonly width: number;
  readonly height: number;
}

export interface PlanarPictures {
  readonly screen?: PlanarPicture;
  readonly camera?: PlanarPicture;
  readonly primary?: PlanarPicture;
}

export type FrameWorkerRequest =
  | { readonly kind: 'open'; readonly width: number; readonly height: number; readonly render: RenderInputOptions; readonly options: OverlayOptions }
  | { readonly kind: 'draw'; readonly id: number; readonly request: FrameRequest; readonly pictures: HandedPictures; readonly timestampUs: number; readonly durationUs: number }
  | { readonly kind: 'pixels'; readonly id: number; readonly request: FrameRequest; readonly pictures: PlanarPictures; readonly output: PixelOutput };

export type FrameWorkerReply =
  | { readonly kind: 'ready' }
  | { readonly kind: 'frame'; readonly id: number; readonly frame: VideoFrame }
  | { readonly kind: 'pixels'; readonly id: number; readonly pixels: ArrayBuffer }
  | { readonly kind: 'failed'; readonly id: number | null; readonly message: string };

interface WorkerScope {
  onmessage: ((event: MessageEvent<FrameWorkerRequest>) => void) | null;
  postMessage(message: FrameWorkerReply, transfer?: Transferable[]): void;
}

const scope = self as unknown as WorkerScope;
let drawing: { readonly canvas: OffscreenCanvas; readonly context: CanvasRenderingContext2D; readonly input: RenderInput; readonly options: OverlayOptions; readonly layers: Map<string, LayerCanvas> } | null = null;

const message_of = (error: unknown) => (error instanceof Error && error.message !== '' ? error.message : String(error));

function open(request: Extract<FrameWorkerRequest, { kind: 'open' }>): FrameWorkerReply {
  const canvas = new OffscreenCanvas(request.width, request.height);
  const context = frame_context(canvas);
  if (context === null) return { kind: 'failed', id: null, message: 'No 2D canvas on a drawing thread.' };
  drawing = { canvas, context, input: prepare_render_input(request.render), options: request.options, layers: new Map() };
  return { kind: 'ready' };
}

function draw(request: Extract<FrameWorkerRequest, { kind: 'draw' }>): void {
  const { pictures } = request;
  try {
    if (drawing === null) throw new Error('The drawing thread was not opened.');
    draw_frame(drawing.context, drawing.input, request.request, pictures, drawing.options);
    const frame = new VideoFrame(drawing.canvas, { timestamp: request.timestampUs, duration: request.durationUs });
    scope.postMessage({ kind: 'frame', id: request.id, frame }, [frame]);
  } catch (error) {
    scope.postMessage({ kind: 'failed', id: request.id, message: message_of(error) });
  } finally {
    for (const picture of [pictures.screen, pictures.camera, pictures.primary]) picture?.image.close();
  }
}

interface LayerCanvas {
  readonly canvas: OffscreenCanvas;
  readonly context: OffscreenCanvasRenderingContext2D;
  readonly pixels: ImageData;
}

// Each layer's picture is put whole onto a canvas of its own first, which is then drawn in part
// as asked: some web views ignore the source rectangle a video frame is drawn with.
function layer_canvas(layers: Map<string, LayerCanvas>, layer: string, width: number, height: number): LayerCanvas {
  const held = layers.get(layer);
  if (held !== undefined && held.canvas.width === width && held.canvas.height === height) return held;
  const canvas = new OffscreenCanvas(width, height);
  const context = canvas.getContext('2d', { alpha: false });
  if (context === null) throw new Error('No 2D canvas on a drawing thread.');
  const made = { canvas, context, pixels: new ImageData(width, height) };
  layers.set(layer, made);
  return made;
}

function picture_of(layers: Map<string, LayerCanvas>, layer: string, planar: PlanarPicture): Picture {
  const { codedWidth: width, codedHeight: height } = planar;
  const held = layer_canvas(layers, layer, width, height);
  if (planar.format === 'I420' && planar.matrix !== null) {
    yuv420_to_rgba({ data: new Uint8Array(planar.data), width, height, layout: planar.layout }, planar.matrix, held.pixels.data);
    held.context.putImageData(held.pixels, 0, 0);
  } else {
    const frame = new VideoFrame(planar.data, { format: planar.format, codedWidth: width, codedHeight: height, layout: [...planar.layout], timestamp: 0 });
    try {
      held.context.drawImage(frame, 0, 0, width, height);
    } finally {
      frame.close();
    }
  }
  return { image: held.canvas, width: planar.width, height: planar.height };
}

function draw_pixels(request: Extract<FrameWorkerRequest, { kind: 'pixels' }>): void {
  try {
    if (drawing === null) throw new Error('The drawing thread was not opened.');
    const pictures: { screen?: Picture; camera?: Picture; primary?: Picture } = {};
    for (const layer of ['screen', 'camera', 'primary'] as const) {
      const planar = request.pictures[layer];
      if (planar !== undefined) pictures[layer] = picture_of(drawing.layers, layer, planar);
    }
    draw_frame(drawing.context, drawing.input, request.request, pictures, drawing.options);
    const { width, height } = drawing.canvas;
    const pixels = read_pixels(drawing.context, width, height, request.output).buffer;
    scope.postMessage({ kind: 'pixels', id: request.id, pixels }, [pixels]);
  } catch (error) {
    scope.postMessage({ kind: 'failed', id: request.id, message: message_of(error) });
  }
}

scope.onmessage = (event) => {
  const request = event.data;
  if (request.kind === 'open') {
    try {
      scope.postMessage(open(request));
    } catch (error) {
      scope.postMessage({ kind: 'failed', id: null, message: message_of(error) });
    }
  } else if (request.kind === 'pixels') {
    draw_pixels(request);
  } else {
    draw(request);
  }
};
