import { FRAME_ERROR_LIMIT } from './guide_limits';
import { single_line_text } from './guide_text';
import type { GuideDocument, GuideImage, GuidePoint, PendingFrame, StepBlock } from './guide_types';
import { VIRTUAL_FRAME } from './recording_input';

/** A frame still to be taken from the recording, with the click as fractions of the frame. */
export function pending_frame_at(timeMs: number, options: { readonly raw?: boolean; readonly point?: GuidePoint } = {}): PendingFrame {
  const fraction = (value: number, size: number) => Math.min(1, Math.max(0, value / size));
  return {
    timeMs: Math.max(0, Math.round(timeMs)),
    ...(options.raw === true ? { raw: true as const } : {}),
    ...(options.point === undefined
      ? {}
      : { click: { x: fraction(options.point.x, VIRTUAL_FRAME.width), y: fraction(options.point.y, VIRTUAL_FRAME.height) } }),
  };
}

export interface PendingFrameEntry {
  readonly blockId: string;
  readonly videoId: string;
  readonly frame: PendingFrame;
}

/** Every step that still waits for its frame and knows its video. */
export function list_pending_frames(document: GuideDocument): PendingFrameEntry[] {
  const entries: PendingFrameEntry[] = [];
  for (const block of document.blocks) {
    if (block.kind !== 'step' || block.pendingFrame === undefined || block.image !== undefined) continue;
    const videoId = block.videoId ?? document.source?.videoId;
    if (videoId !== undefined) entries.push({ blockId: block.id, videoId, frame: block.pendingFrame });
  }
  return entries;
}

function map_step(document: GuideDocument, blockId: string, change: (step: StepBlock) => StepBlock): GuideDocument {
  return { ...document, blocks: document.blocks.map((b) => (b.kind === 'step' && b.id === blockId ? change(b) : b)) };
}

/** The step's frame taken: its image set (with the frame's click when it has none). */
export function fill_pending_frame(document: GuideDocument, blockId: string, image: GuideImage): GuideDocument {
  return map_step(document, blockId, (step) => {
    const click = step.pendingFrame?.click;
    const { pendingFrame: _done, ...rest } = step;
    const withClick =
      image.click === undefined && click !== undefined
        ? { ...image, click: { x: Math.round(click.x * image.width), y: Math.round(click.y * image.height) } }
        : image;
    return { ...rest, image: withClick };
  });
}

/** The step's frame could not be taken: the reason kept with the pending frame. */
export function fail_pending_frame(document: GuideDocument, blockId: string, error: string): GuideDocument {
  return map_step(document, blockId, (step) =>
    step.pendingFrame === undefined ? step : { ...step, pendingFrame: { ...step.pendingFrame, error: single_line_text(error, FRAME_ERROR_LIMIT) } },
  );
}

/** Every pending frame's error cleared, for another try. */
export function clear_pending_frame_errors(document: GuideDocument): GuideDocument {
  return {
    ...document,
    blocks: document.blocks.map((b) => {
      if (b.kind !== 'step' || b.pendingFrame?.error === undefined) return b;
      const { error: _error, ...frame } = b.pendingFrame;
      return { ...b, pendingFrame: frame };
    }),
  };
}
