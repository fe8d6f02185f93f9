import type { EditorDocument } from './editor_document';

/** The undo and redo lists: deep copies of earlier documents, the most recent last (undo) or first (redo). */
export interface EditHistory {
  readonly undo: readonly EditorDocument[];
  readonly redo: readonly EditorDocument[];
}

export const HISTORY_LIMIT = 40;

export const EMPTY_HISTORY: EditHistory = { undo: [], redo: [] };

function copy(document: EditorDocument): EditorDocument {
  return structuredClone(document);
}

/** The history after an edit that replaced `current`: its copy joins the undo list, redo empties. */
export function history_after_edit(history: EditHistory, current: EditorDocument): EditHistory {
  return { undo: [...history.undo, copy(current)].slice(-HISTORY_LIMIT), redo: [] };
}

/** One step back: the document to show and the history after it, or null when there is nothing to undo. */
export function undo_step(history: EditHistory, current: EditorDocument): { document: EditorDocument; history: EditHistory } | null {
  const previous = history.undo[history.undo.length - 1];
  if (previous === undefined) return null;
  return {
    document: previous,
    history: { undo: history.undo.slice(0, -1), redo: [copy(current), ...history.redo].slice(0, HISTORY_LIMIT) },
  };
}

export function redo_step(history: EditHistory, current: EditorDocument): { document: EditorDocument; history: EditHistory } | null {
  const next = history.redo[0];
  if (next === undefined) return null;
  return {
    document: next,
    history: { undo: [...history.undo, copy(current)].slice(-HISTORY_LIMIT), redo: history.redo.slice(1) },
  };
}
