import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { ZoomEffect } from '../../edit_model/zoom/zoom_effects';

/** What the editor edits and saves: the working edit state and the zoom effects beside it. */
export interface EditorDocument {
  readonly editState: WorkingEditState;
  readonly zoomEffects: readonly ZoomEffect[];
}

/** What can be selected in the editor: a kind and the id of one item of that kind. */
export type SelectionKind = 'video' | 'screen' | 'camera' | 'cut' | 'zoom' | 'text' | 'object' | 'click' | 'key' | 'layout' | 'audio';

export interface Selection {
  readonly kind: SelectionKind;
  readonly id: string;
}

/** The editor's save status, each with the words the header shows. */
export type SaveStatus = 'saved' | 'dirty' | 'saving' | 'error';

export const SAVE_STATUS_TEXT: Readonly<Record<SaveStatus, string>> = {
  saved: 'All changes saved',
  dirty: 'Unsaved changes',
  saving: 'Saving…',
  error: 'Save failed',
};
