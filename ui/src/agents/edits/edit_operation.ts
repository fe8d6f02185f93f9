import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { TranscriptWord } from '../../edit_model/transcript/transcript_words';
import type { OperationInput } from './edit_arguments';

/** The edit an operation list works on: the working form of the state and the zoom effects beside it. */
export interface WorkingEdit {
  readonly editState: WorkingEditState;
  readonly zoomEffects: readonly unknown[];
}

/** A picture, GIF or video clip of the library's media, as the call looked it up. */
export interface OverlayMediaInfo {
  readonly name: string;
  readonly kind: 'picture' | 'gif' | 'video' | 'audio';
  readonly width: number | null;
  readonly height: number | null;
  readonly durationMs: number | null;
}

/** What the operations of one call know of the recording, built once per call. */
export interface EditContext {
  readonly durationMs: number;
  readonly hasCameraLayer: boolean;
  readonly words: readonly TranscriptWord[] | null;
  readonly wordTiming: 'word' | 'estimated' | 'none';
  /** Graphic assets of the video; none on this computer, so operations that need one are refused. */
  readonly assetIds: ReadonlySet<string>;
  readonly makeId: (prefix: string) => string;
  /** The media named in the call, when the library's media could be read. */
  readonly overlayMedia?: ReadonlyMap<string, OverlayMediaInfo>;
  /** Width over height of the recording, when both are known. */
  readonly sourceAspect?: number;
}

export interface OperationResult {
  readonly project: WorkingEdit;
  readonly summary: string;
  readonly id?: string;
}

/** One edit operation: a pure function of the edit, its arguments and the call's context. */
export type EditOperation = (edit: WorkingEdit, input: OperationInput, context: EditContext) => OperationResult;

/** The state of a result with an edit state changed. */
export function with_state(edit: WorkingEdit, editState: WorkingEditState): WorkingEdit {
  return { ...edit, editState };
}
