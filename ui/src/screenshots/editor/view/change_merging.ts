import type { ScreenshotDocument } from '../model/document_types';
import { type EditHistory, history_push, history_replace } from '../model/edit_history';

export const MERGE_WINDOW_MS = 1500;

/** The last keyed change, which a change of the same key soon after merges into. */
export interface LastChange {
  readonly key: string;
  readonly at: number;
}

/**
 * A finished change recorded as one undo step, or merged into the previous step when it carries
 * the same key as that one and comes less than 1.5 s after it.
 */
export function record_change(
  history: EditHistory,
  last: LastChange | null,
  document: ScreenshotDocument,
  key: string | null,
  now: number,
): { history: EditHistory; last: LastChange | null } {
  if (document === history.present) return { history, last };
  if (key !== null && last !== null && last.key === key && now - last.at < MERGE_WINDOW_MS) {
    return { history: history_replace(history, document), last: { key, at: now } };
  }
  return { history: history_push(history, document), last: key === null ? null : { key, at: now } };
}
