import type { ScreenshotDocument } from '../model/document_types';
import type { ScreenshotFormat } from '../render/render_screenshot';

/** One rendering of the present document, as the editor's actions receive it. */
export interface EditorExport {
  readonly blob: Blob;
  readonly width: number;
  readonly height: number;
  readonly format: ScreenshotFormat;
  readonly document: ScreenshotDocument;
  readonly fileName: string;
}

/** Makes another export of the present document in the given format. */
export type ExportMaker = (format: ScreenshotFormat) => Promise<EditorExport>;

export type ActionHandler = (current: Promise<EditorExport>, another: ExportMaker) => Promise<unknown>;

export type EditorActionId = 'done' | 'copy' | 'save' | 'save-as' | 'upload' | 'recognize-text';

/** What the host does with the result; a missing action hides its button. */
export interface EditorActions {
  readonly done?: ActionHandler;
  readonly copy?: ActionHandler;
  readonly save?: ActionHandler;
  readonly 'save-as'?: ActionHandler;
  readonly upload?: ActionHandler;
  readonly 'recognize-text'?: ActionHandler;
  readonly close?: () => void;
}

export const STILL_OPENING = 'The screenshot is still opening';
export const SOMETHING_WENT_WRONG = 'Something went wrong';

export type StatusTone = 'success' | 'error' | 'neutral';

export interface EditorStatus {
  readonly tone: StatusTone;
  readonly text: string;
  readonly link?: string;
}

/** The status an action's outcome shows; none for a cancelled save or upload and for done. */
export function success_status(action: EditorActionId, result: unknown): EditorStatus | null {
  switch (action) {
    case 'copy':
      return { tone: 'success', text: 'Copied to the clipboard' };
    case 'save':
    case 'save-as':
      if (result === null || result === undefined) return null;
      return { tone: 'success', text: typeof result === 'string' ? `Saved · ${result}` : 'Saved' };
    case 'upload':
      if (result === null || result === undefined) return null;
      return typeof result === 'string' && result !== ''
        ? { tone: 'success', text: 'Uploaded · link copied', link: result }
        : { tone: 'success', text: 'Uploaded' };
    case 'recognize-text':
      return { tone: 'success', text: typeof result === 'string' && result !== '' ? 'Text copied' : 'No text found' };
    case 'done':
      return null;
  }
}

/** The primary button: done when there is one, else upload, else save. */
export function primary_action(actions: EditorActions, done_label: string): { id: EditorActionId; label: string } | null {
  if (actions.done) return { id: 'done', label: done_label };
  if (actions.upload) return { id: 'upload', label: 'Upload' };
  if (actions.save) return { id: 'save', label: 'Save' };
  return null;
}
