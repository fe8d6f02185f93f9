import { PLACES } from '../../common/platform_names';

// The sentences of the SOP review screen, each defined once.
export const OPEN_FAILED = 'Could not open this SOP';
export const BACK_TO_LIBRARY = 'Back to the library';
export const SAVE_FAILED = 'Could not save the SOP';
export const CHANGED_ELSEWHERE = 'changed outside the review';
export const AGENT_DELETED = 'An AI agent moved this SOP to the Trash';
export const AGENT_UPDATED = 'Updated by an AI agent';
export const RELOAD_FAILED = 'The latest version could not be loaded';
export const CONFLICT_BANNER = 'An AI agent changed this guide while you had unsaved changes.';
export const WAITING_BANNER = 'An AI agent changed this guide. It loads once your changes are saved.';
export const LOAD_LATEST = 'Load latest';
export const DISCARD_MINE = ' (discard mine)';
export const KEEP_MINE = 'Keep my changes';
export const MOVED_TO_TRASH = 'Moved to the Trash';
export const DELETE_CONFIRM = 'Move this SOP and its screenshots to the Trash?';
export const BLUR_FAILED = 'Could not blur the screenshot';
export const SCREENSHOT_NOT_OPENED = 'Could not open the screenshot';
export const SCREENSHOT_NOT_SAVED = 'Could not save the screenshot';
export const SCREENSHOT_UPDATED = 'Screenshot updated';
export const NO_STEPS = 'This guide has no steps.';

export const STATUS_TEXT = { saving: 'Saving…', unsaved: 'Unsaved', saved: `Saved on ${PLACES.this_computer}` } as const;

const SUMMARY_SHOWN = 120;

/** The banner's sentence, with the start of the agent's summary when it gave one. */
export function banner_text(kind: 'conflict' | 'waiting', summary: string | undefined): string {
  const sentence = kind === 'conflict' ? CONFLICT_BANNER : WAITING_BANNER;
  const shown = (summary ?? '').slice(0, SUMMARY_SHOWN);
  return shown === '' ? sentence : `${sentence} (${shown})`;
}

/** The notice over the steps when their screenshots hold suggested blurs. */
export function blur_notice(count: number): string {
  return `Vozur Uriv found ${count} ${count === 1 ? 'thing' : 'things'} that may be private. Blur or dismiss each below.`;
}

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
