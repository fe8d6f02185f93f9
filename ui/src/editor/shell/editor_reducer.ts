import type { ProjectEntry } from '../../common/project/project_entry';
import { EMPTY_HISTORY, type EditHistory, history_after_edit, redo_step, undo_step } from './edit_history';
import type { EditorDocument, SaveStatus, Selection } from './editor_document';
import type { CaptionTrack, EditorLoadResult } from './editor_load';
import { TOOL_OF_SELECTION, type ToolId } from './editor_tools';

/** An AI agent's save that this editor has not loaded yet. */
export interface AgentNotice {
  readonly editRevision: number;
  readonly summary: string;
}

export interface EditorState {
  readonly phase: 'loading' | 'ready' | 'unavailable';
  readonly failure: string | null;
  readonly load: EditorLoadResult | null;
  readonly project: ProjectEntry | null;
  /** The revision the next save claims to start from. */
  readonly baseRevision: number;
  readonly notice: AgentNotice | null;
  /** A document the core refused because another writer saved first, waiting for the user's choice. */
  readonly conflict: EditorDocument | null;
  /** Loading the latest state or saving over the other writer's. */
  readonly busy: boolean;
  /** Raised whenever the editor is built anew (after a load); its history starts empty then. */
  readonly generation: number;
  readonly document: EditorDocument | null;
  /** Raised by every change the save queue must write (edits, undo, redo). */
  readonly changeCount: number;
  readonly history: EditHistory;
  readonly status: SaveStatus;
  readonly selection: Selection | null;
  readonly tool: ToolId;
}

export type EditorAction =
  | { readonly type: 'loaded'; readonly result: EditorLoadResult }
  | { readonly type: 'load-failed'; readonly message: string }
  | { readonly type: 'edit'; readonly change: (document: EditorDocument) => EditorDocument }
  | { readonly type: 'undo' }
  | { readonly type: 'redo' }
  | { readonly type: 'status'; readonly status: SaveStatus }
  | { readonly type: 'saved'; readonly project: ProjectEntry; readonly revision: number }
  | { readonly type: 'conflict'; readonly document: EditorDocument | null }
  | { readonly type: 'busy'; readonly busy: boolean }
  | { readonly type: 'agent-edited'; readonly editRevision: number; readonly summary: string }
  | { readonly type: 'renamed'; readonly title: string }
  | { readonly type: 'select'; readonly selection: Selection | null }
  | { readonly type: 'tool'; readonly tool: ToolId }
  /** A caption track saved from the editor replaces the one it loaded. */
  | { readonly type: 'captions'; readonly captions: CaptionTrack | null };

export const INITIAL_EDITOR_STATE: EditorState = {
  phase: 'loading',
  failure: null,
  load: null,
  project: null,
  baseRevision: 0,
  notice: null,
  conflict: null,
  busy: false,
  generation: 0,
  document: null,
  changeCount: 0,
  history: EMPTY_HISTORY,
  status: 'saved',
  selection: null,
  tool: 'select',
};

function changed(state: EditorState, document: EditorDocument, history: EditHistory): EditorState {
  return { ...state, document, history, changeCount: state.changeCount + 1 };
}

/** The editor's state transitions: loading, history, save status, agent edits and conflicts. */
export function editor_reducer(state: EditorState, action: EditorAction): EditorState {
  switch (action.type) {
    case 'loaded': {
      const { result } = action;
      return {
        ...state,
        phase: 'ready',
        failure: null,
        load: result,
        project: result.project,
        baseRevision: result.revision,
        notice: null,
        conflict: null,
        busy: false,
        generation: state.generation + 1,
        document: result.document,
        history: EMPTY_HISTORY,
        status: 'saved',
        selection: null,
      };
    }
    case 'load-failed':
      return state.phase === 'ready' ? { ...state, busy: false } : { ...state, phase: 'unavailable', failure: action.message };
    case 'edit': {
      if (state.document === null) return state;
      const next = action.change(state.document);
      if (next === state.document) return state;
      return changed(state, next, history_after_edit(state.history, state.document));
    }
    case 'undo':
    case 'redo': {
      if (state.document === null) return state;
      const step = action.type === 'undo' ? undo_step(state.history, state.document) : redo_step(state.history, state.document);
      return step === null ? state : changed(state, step.document, step.history);
    }
    case 'status':
      return { ...state, status: action.status };
    case 'saved': {
      const baseRevision = Math.max(state.baseRevision, action.revision);
      const notice = state.notice !== null && state.notice.editRevision > baseRevision ? state.notice : null;
      return { ...state, project: action.project, baseRevision, notice };
    }
    case 'conflict':
      return { ...state, conflict: action.document };
    case 'busy':
      return { ...state, busy: action.busy };
    case 'agent-edited':
      if (action.editRevision <= state.baseRevision) return state;
      return { ...state, notice: { editRevision: action.editRevision, summary: action.summary } };
    case 'renamed':
      return state.project === null ? state : { ...state, project: { ...state.project, title: action.title } };
    case 'select':
      return {
        ...state,
        selection: action.selection,
        tool: action.selection === null ? state.tool : TOOL_OF_SELECTION[action.selection.kind],
      };
    case 'tool':
      return { ...state, tool: action.tool };
    case 'captions':
      return state.load === null ? state : { ...state, load: { ...state.load, captions: action.captions } };
  }
}

/** Whether the latest state should be loaded now for an agent's edit: nothing unsaved stands in its way. */
export function agent_reload_due(state: EditorState): boolean {
  return state.notice !== null && state.conflict === null && state.phase === 'ready' && !state.busy && state.status === 'saved';
}
