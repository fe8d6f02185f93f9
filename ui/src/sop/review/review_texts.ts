import { PLACES } from '../../common/platform_names';

// The sentences of the SOP review screen around its editor, each defined once.
export const OPEN_FAILED = 'Could not open this SOP';
export const BACK_TO_LIBRARY = 'Back to the library';
export const CHANGED_ELSEWHERE = 'changed outside the review';
export const MOVED_TO_TRASH = 'Moved to the Trash';
export const DELETE_CONFIRM = 'Move this SOP and its screenshots to the Trash?';
export const SAVED_HERE = `Saved on ${PLACES.this_computer}`;

export interface CaptureFacts {
  readonly accessibility: boolean;
  readonly typing: boolean;
  readonly savedP50: number | null;
}

/** The footer line: how the capture named controls, whether it saw typing, and its screenshot delay. */
export function capture_footer(facts: CaptureFacts): string {
  let line = facts.accessibility ? 'Controls named by Accessibility' : 'Captured without Accessibility (names read from the screen)';
  if (!facts.typing) line += ' · typing not captured';
  if (facts.savedP50 !== null) line += ` · each screenshot saved ${facts.savedP50} ms after its click (median)`;
  return line;
}
