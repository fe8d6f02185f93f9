import { fail_pending_frame, fill_pending_frame } from '../../common/guide/pending_frames';
import { frame_step_image } from '../../common/guide/frame_step_image';
import type { GuideImageServices } from '../../common/guide/guide_image_services';
import type { GuideDocument, StepBlock } from '../../common/guide/guide_types';
import { new_guide_document } from '../../common/guide/normalize_sop_document';
import { GuideAppender, linked_steps, type GuideProxyCall } from './guide_appender';

export const FRAME_NOT_RENDERED = 'The frame could not be rendered';

/** A still of the recording's edit at a source time, drawn by the compositor. */
export type GrabFrame = (timeMs: number, raw: boolean) => Promise<{ readonly blob: Blob; readonly width: number; readonly height: number }>;

export interface AddStepsServices {
  readonly grab: GrabFrame;
  /** Uploads a frame as an image of the guide, read for blur suggestions. */
  readonly images: GuideImageServices;
  readonly call: GuideProxyCall;
  readonly failureText: (error: unknown) => string;
  readonly onProgress?: (done: number, total: number) => void;
}

/** The recording's cloud copy as the steps may name it, and the clock from source to edited time. */
export interface RecordingCopy {
  readonly copy: { readonly videoId: string; readonly sameEdit: boolean } | null;
  readonly toEdited: (sourceMs: number) => number;
}

/** What was added: the steps sent, the frames that could not be drawn, and whether the steps name the video. */
export interface AddedSteps {
  readonly added: number;
  readonly failedFrames: number;
  readonly linked: boolean;
}

/**
 * Renders each step's pending frame, uploads it as the step's image, links the steps to the
 * recording's copy and appends them to the cloud guide. A frame that fails leaves its step
 * without an image; the others go on.
 */
export async function add_recording_steps(sopId: string, steps: readonly StepBlock[], recording: RecordingCopy, services: AddStepsServices): Promise<AddedSteps> {
  // The pending-frame helpers work on a document: the steps are carried in an empty one.
  let carried: GuideDocument = { ...new_guide_document({}), blocks: [...steps] };
  let failedFrames = 0;
  const pending = steps.filter((step) => step.pendingFrame !== undefined);
  for (const [index, step] of pending.entries()) {
    const frame = step.pendingFrame!;
    try {
      const still = await services.grab(frame.timeMs, frame.raw === true);
      const built = await frame_step_image(still, services.images, frame.click === undefined ? {} : { click: frame.click });
      carried = fill_pending_frame(carried, step.id, built.image);
    } catch (error) {
      failedFrames += 1;
      const text = services.failureText(error);
      carried = fail_pending_frame(carried, step.id, text === '' ? FRAME_NOT_RENDERED : text);
    }
    services.onProgress?.(index + 1, pending.length);
  }
  const linked = linked_steps(carried.blocks, recording.copy, recording.toEdited);
  const appender = new GuideAppender(services.call, sopId, recording.copy !== null, services.failureText);
  const mainVideo = recording.copy === null ? null : { videoId: recording.copy.videoId, startMs: 0 };
  await appender.append(linked, mainVideo);
  return { added: linked.length, failedFrames, linked: appender.sendsVideo && recording.copy !== null };
}
