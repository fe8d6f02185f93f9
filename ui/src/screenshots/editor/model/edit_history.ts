import type { ScreenshotDocument } from './document_types';

export const MAX_UNDO_STEPS = 200;

/** The editor's undo history: `past` oldest first, `future` the next redo first. */
export interface EditHistory {
  readonly past: readonly ScreenshotDocument[];
  readonly present: ScreenshotDocument;
  readonly future: readonly ScreenshotDocument[];
}

export function new_history(document: ScreenshotDocument): EditHistory {
  return { past: [], present: document, future: [] };
}

function with_past(past: readonly ScreenshotDocument[], document: ScreenshotDocument): ScreenshotDocument[] {
  return [...past, document].slice(-MAX_UNDO_STEPS);
}

/** A finished change: one undo step, unless the document is the present one. */
export function history_push(history: EditHistory, document: ScreenshotDocument): EditHistory {
  if (document === history.present) return history;
  return { past: with_past(history.past, history.present), present: document, future: [] };
}

/** The present replaced without an undo step, while a gesture is still going. */
export function history_replace(history: EditHistory, document: ScreenshotDocument): EditHistory {
  if (document === history.present) return history;
  return { ...history, present: document };
}

/** A gesture finished: the document from before it becomes the undo step, when it changed anything. */
export function history_commit(history: EditHistory, before: ScreenshotDocument): EditHistory {
  if (before === history.present) return history;
  return { past: with_past(history.past, before), present: history.present, future: [] };
}

export function history_undo(history: EditHistory): EditHistory {
  const previous = history.past[history.past.length - 1];
  if (previous === undefined) return history;
  return { past: history.past.slice(0, -1), present: previous, future: [history.present, ...history.future] };
}

export function history_redo(history: EditHistory): EditHistory {
  const [next, ...rest] = history.future;
  if (next === undefined) return history;
  return { past: with_past(history.past, history.present), present: next, future: rest };
}
