import { describe, expect, it } from 'vitest';
import { project_fixture } from '../../common/project/testing/project_fixture';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import { HISTORY_LIMIT } from './edit_history';
import type { EditorDocument } from './editor_document';
import type { EditorLoadResult } from './editor_load';
import { agent_reload_due, type EditorAction, editor_reducer, type EditorState, INITIAL_EDITOR_STATE } from './editor_reducer';

const doc = (trimEnd: number): EditorDocument => ({
  editState: normalize_edit_state({ trim: { startMs: 0, endMs: trimEnd } }, 100_000, false),
  zoomEffects: [],
});

function loaded(revision = 3): EditorState {
  const result: EditorLoadResult = {
    project: project_fixture({ editRevision: revision }),
    version: null,
    revision,
    durationMs: 100_000,
    hasCameraLayer: false,
    document: doc(100_000),
    mainDocument: doc(100_000),
    cursorSamples: [],
    captions: null,
  };
  return editor_reducer(INITIAL_EDITOR_STATE, { type: 'loaded', result });
}

const run = (state: EditorState, ...actions: EditorAction[]) => actions.reduce(editor_reducer, state);
const trimTo = (end: number): EditorAction => ({ type: 'edit', change: () => doc(end) });
const shownEnd = (state: EditorState) => state.document?.editState.trim.endMs;

describe('the editor reducer', () => {
  it('undoes and redoes edits, each a change for the save queue', () => {
    const state = run(loaded(), trimTo(90_000), trimTo(80_000), { type: 'undo' });
    expect(shownEnd(state)).toBe(90_000);
    expect(state.changeCount).toBe(3);
    const redone = run(state, { type: 'redo' });
    expect(shownEnd(redone)).toBe(80_000);
    expect(run(redone, { type: 'undo' }, trimTo(70_000), { type: 'redo' }).history.redo).toHaveLength(0);
  });

  it('keeps the last 40 undo steps, dropping the oldest', () => {
    const edits = Array.from({ length: HISTORY_LIMIT + 1 }, (_, index) => trimTo(99_000 - index * 1000));
    let state = run(loaded(), ...edits);
    expect(state.history.undo).toHaveLength(HISTORY_LIMIT);
    for (let step = 0; step < HISTORY_LIMIT + 5; step += 1) state = run(state, { type: 'undo' });
    // The very first document (before the first edit) was dropped: undo stops at the first edit's.
    expect(shownEnd(state)).toBe(99_000);
  });

  it('copies history entries, so later changes of a document never reach them', () => {
    const state = run(loaded(), trimTo(90_000));
    expect(state.history.undo[0]).not.toBe(loaded().document);
    expect(state.history.undo[0]).toEqual(loaded().document);
  });

  it.each([
    { name: 'a newer agent revision', revision: 4, notice: true },
    { name: 'the revision the editor saved itself', revision: 3, notice: false },
    { name: 'an older revision', revision: 2, notice: false },
  ])('records an agent notice for $name', ({ revision, notice }) => {
    const state = run(loaded(3), { type: 'agent-edited', editRevision: revision, summary: 'MCP: trim' });
    expect(state.notice !== null).toBe(notice);
  });

  it.each([
    { name: 'everything saved', actions: [], due: true },
    { name: 'unsaved changes', actions: [{ type: 'status', status: 'dirty' }], due: false },
    { name: 'a waiting conflict', actions: [{ type: 'conflict', document: doc(5000) }], due: false },
    { name: 'a reload running', actions: [{ type: 'busy', busy: true }], due: false },
  ] as { name: string; actions: EditorAction[]; due: boolean }[])('reloads for an agent edit with $name: $due', ({ actions, due }) => {
    const state = run(loaded(3), { type: 'agent-edited', editRevision: 4, summary: '' }, ...actions);
    expect(agent_reload_due(state)).toBe(due);
  });

  it('starts the editor anew on a load: empty history, no notice, no conflict', () => {
    const busy = run(loaded(3), trimTo(5000), { type: 'agent-edited', editRevision: 4, summary: '' }, { type: 'conflict', document: doc(5000) });
    const again = editor_reducer(busy, { type: 'loaded', result: { ...loaded(4).load!, revision: 4 } });
    expect(again).toMatchObject({ notice: null, conflict: null, baseRevision: 4, status: 'saved' });
    expect(again.history.undo).toHaveLength(0);
    expect(again.generation).toBe(busy.generation + 1);
  });

  it.each([
    ['video', 'cut'],
    ['screen', 'screen'],
    ['layout', 'camera'],
    ['text', 'text'],
    ['object', 'objects'],
    ['key', 'interactions'],
    ['audio', 'audio'],
  ] as const)('opens the tool of a %s selection (%s)', (kind, tool) => {
    expect(run(loaded(), { type: 'select', selection: { kind, id: 'x' } }).tool).toBe(tool);
  });

  it('keeps a loaded editor running when a reload fails', () => {
    expect(run(loaded(), { type: 'load-failed', message: 'The latest version could not be loaded' }).phase).toBe('ready');
    expect(run(INITIAL_EDITOR_STATE, { type: 'load-failed', message: 'gone' })).toMatchObject({ phase: 'unavailable', failure: 'gone' });
  });
});
