import type { ScreenshotDocument } from '../model/document_types';
import {
  type EditHistory,
  history_commit,
  history_redo,
  history_replace,
  history_undo,
  new_history,
} from '../model/edit_history';
import { type LastChange, record_change } from './change_merging';

/** The document's history and the key of the last change that a quick next one may merge into. */
export interface HistoryState {
  readonly history: EditHistory;
  readonly last: LastChange | null;
}

export type HistoryAction =
  | { readonly type: 'reset'; readonly document: ScreenshotDocument }
  /** A finished change; a key merges it with the previous change of that key made less than 1.5 s before. */
  | { readonly type: 'change'; readonly document: ScreenshotDocument; readonly key: string | null; readonly now: number }
  /** A gesture in progress: the present is replaced, nothing recorded. */
  | { readonly type: 'preview'; readonly document: ScreenshotDocument }
  /** A gesture finished: the document from before it becomes one undo step. */
  | { readonly type: 'commit'; readonly before: ScreenshotDocument }
  /** A gesture taken back without a trace: the document from before it is present again. */
  | { readonly type: 'revert'; readonly before: ScreenshotDocument }
  | { readonly type: 'undo' }
  | { readonly type: 'redo' };

export function initial_history_state(document: ScreenshotDocument): HistoryState {
  return { history: new_history(document), last: null };
}

export function history_reducer(state: HistoryState, action: HistoryAction): HistoryState {
  switch (action.type) {
    case 'reset':
      return initial_history_state(action.document);
    case 'change':
      return record_change(state.history, state.last, action.document, action.key, action.now);
    case 'preview':
      return { history: history_replace(state.history, action.document), last: state.last };
    case 'commit':
      return { history: history_commit(state.history, action.before), last: null };
    case 'revert':
      return { history: history_replace(state.history, action.before), last: state.last };
    case 'undo':
      return { history: history_undo(state.history), last: null };
    case 'redo':
      return { history: history_redo(state.history), last: null };
  }
}
