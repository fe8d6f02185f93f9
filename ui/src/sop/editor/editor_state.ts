import type { GuideDocument } from '../../common/guide/guide_types';

export type SaveStatus = 'saved' | 'saving' | 'unsaved';

/** The newest change an AI agent saved that this screen has not loaded yet. */
export interface AgentChange {
  readonly revision: number;
  readonly summary: string;
}

/**
 * What the review screen knows about its draft. The save timer is a token rather than a handle:
 * the driver starts a timer whenever the token changes and hands it back when it fires, so a
 * stale timer cannot save.
 */
export interface EditorState {
  readonly document: GuideDocument | null;
  readonly status: SaveStatus;
  readonly baseRevision: number;
  readonly saveTimer: number | null;
  readonly timersStarted: number;
  readonly agentChange: AgentChange | null;
  readonly conflict: boolean;
  readonly reloading: boolean;
  readonly busyStep: string | null;
  readonly editingScreenshot: string | null;
}

export type EditorAction =
  | { readonly type: 'loaded'; readonly document: GuideDocument; readonly revision: number }
  | { readonly type: 'edited'; readonly document: GuideDocument }
  | { readonly type: 'timer-fired'; readonly timer: number }
  | { readonly type: 'timer-cancelled' }
  | { readonly type: 'save-succeeded'; readonly revision: number | null }
  | { readonly type: 'save-failed'; readonly conflict: boolean }
  | { readonly type: 'agent-saved'; readonly revision: number; readonly summary: string }
  | { readonly type: 'reload-started' }
  | { readonly type: 'reload-failed' }
  | { readonly type: 'kept-mine'; readonly revision: number | null }
  | { readonly type: 'dropped' }
  | { readonly type: 'busy'; readonly step: string | null }
  | { readonly type: 'editing-screenshot'; readonly step: string | null };

export const initial_editor_state: EditorState = {
  document: null,
  status: 'saved',
  baseRevision: 0,
  saveTimer: null,
  timersStarted: 0,
  agentChange: null,
  conflict: false,
  reloading: false,
  busyStep: null,
  editingScreenshot: null,
};

const with_revision = (state: EditorState, revision: number | null): number => revision ?? state.baseRevision;

export function editor_reducer(state: EditorState, action: EditorAction): EditorState {
  switch (action.type) {
    case 'loaded':
      return {
        ...state,
        document: action.document,
        baseRevision: action.revision,
        status: 'saved',
        saveTimer: null,
        agentChange: null,
        conflict: false,
        reloading: false,
      };
    case 'edited': {
      const timer = state.timersStarted + 1;
      return { ...state, document: action.document, status: 'unsaved', saveTimer: timer, timersStarted: timer };
    }
    case 'timer-fired':
      if (action.timer !== state.saveTimer) return state;
      return { ...state, saveTimer: null, status: state.document === null ? state.status : 'saving' };
    case 'timer-cancelled':
      return { ...state, saveTimer: null };
    case 'save-succeeded':
      return { ...state, baseRevision: with_revision(state, action.revision), status: state.status === 'saving' ? 'saved' : state.status };
    case 'save-failed':
      return { ...state, status: 'unsaved', conflict: state.conflict || action.conflict };
    case 'agent-saved':
      if (action.revision <= state.baseRevision) return state;
      return { ...state, agentChange: { revision: action.revision, summary: action.summary } };
    case 'reload-started':
      return { ...state, reloading: true, saveTimer: null };
    case 'reload-failed':
      // The change stays unloaded; forgetting it keeps a failing reload from repeating itself.
      return { ...state, reloading: false, agentChange: null };
    case 'kept-mine':
      return {
        ...state,
        baseRevision: with_revision(state, action.revision),
        conflict: false,
        agentChange: null,
        status: state.saveTimer === null ? 'saved' : state.status,
      };
    case 'dropped':
      return { ...state, document: null, saveTimer: null };
    case 'busy':
      return { ...state, busyStep: action.step };
    case 'editing-screenshot':
      return { ...state, editingScreenshot: action.step };
  }
}

/** An agent's change loads by itself only when nothing of the user's is pending or open. */
export function agent_reload_due(state: EditorState): boolean {
  return (
    state.agentChange !== null &&
    !state.conflict &&
    !state.reloading &&
    state.status === 'saved' &&
    state.editingScreenshot === null &&
    state.busyStep === null
  );
}

/** Which banner shows over the steps, if any. */
export function banner_kind(state: EditorState): 'conflict' | 'waiting' | null {
  if (state.conflict) return 'conflict';
  if (state.agentChange !== null && state.status !== 'saved') return 'waiting';
  return null;
}
