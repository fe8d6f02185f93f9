// A thread that draws exported frames: the page hands it the edit once, then each frame's pictures,
// and it answers with the finished frame. It draws with the compositor the page itself uses, on a
// canvas set up as the page's, so a frame drawn here has the pixels the page would give it.
import { draw_frame } from './draw_frame';
import { frame_context } from './frame_context';
import type { OverlayOptions } from './overlays';
import { prepare_render_input, type RenderInputOptions } from './render_input';
import type { FrameRequest, RenderInput } from './render_types';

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

export type FrameWorkerRequest =
  | { readonly kind: 'open'; readonly width: number; readonly height: number; readonly render: RenderInputOptions; readonly options: OverlayOptions }
  | { readonly kind: 'draw'; readonly id: number; readonly request: FrameRequest; readonly pictures: HandedPictures; readonly timestampUs: number; readonly durationUs: number };

export type FrameWorkerReply =
  | { readonly kind: 'ready' }
  | { readonly kind: 'frame'; readonly id: number; readonly frame: VideoFrame }
  | { readonly kind: 'failed'; readonly id: number | null; readonly message: string };

interface WorkerScope {
  onmessage: ((event: MessageEvent<FrameWorkerRequest>) => void) | null;
  postMessage(message: FrameWorkerReply, transfer?: Transferable[]): void;
}

const scope = self as unknown as WorkerScope;
let drawing: { readonly canvas: OffscreenCanvas; readonly context: CanvasRenderingContext2D; readonly input: RenderInput; readonly options: OverlayOptions } | null = null;

const message_of = (error: unknown) => (error instanceof Error && error.message !== '' ? error.message : String(error));

function open(request: Extract<FrameWorkerRequest, { kind: 'open' }>): FrameWorkerReply {
  const canvas = new OffscreenCanvas(request.width, request.height);
  const context = frame_context(canvas);
  if (context === null) return { kind: 'failed', id: null, message: 'No 2D canvas on a drawing thread.' };
  drawing = { canvas, context, input: prepare_render_input(request.render), options: request.options };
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

scope.onmessage = (event) => {
  const request = event.data;
  if (request.kind === 'open') {
    try {
      scope.postMessage(open(request));
    } catch (error) {
      scope.postMessage({ kind: 'failed', id: null, message: message_of(error) });
    }
  } else {
    draw(request);
  }
};
