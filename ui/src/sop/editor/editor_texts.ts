import { PLACES } from '../../common/platform_names';

// The sentences of the guide editor, each defined once; the screens around it keep their own.
export const SAVE_FAILED = 'Could not save the SOP';
export const AGENT_UPDATED = 'Updated by an AI agent';
export const AGENT_DELETED = 'An AI agent moved this SOP to the Trash';
export const RELOAD_FAILED = 'The latest version could not be loaded';
export const CONFLICT_BANNER = 'An AI agent changed this guide while you had unsaved changes.';
export const WAITING_BANNER = 'An AI agent changed this guide. It loads once your changes are saved.';
export const WEB_CONFLICT_BANNER = 'This guide was changed on Vantorix while you had unsaved changes.';
export const LOAD_LATEST = 'Load latest';
export const DISCARD_MINE = ' (discard mine)';
export const KEEP_MINE = 'Keep my changes';
export const BLUR_FAILED = 'Could not blur the screenshot';
export const SCREENSHOT_NOT_OPENED = 'Could not open the screenshot';
export const SCREENSHOT_NOT_SAVED = 'Could not save the screenshot';
export const SCREENSHOT_UPDATED = 'Screenshot updated';
export const NO_STEPS = 'This guide has no steps.';
export const NO_PRIVATE_TEXT = 'No private text found in this screenshot';
export const TEXT_NOT_READ = 'The text of the screenshot could not be read';

const DELETE_BLOCK = {
  text: { text: 'Delete this text?', confirm: 'Delete text' },
  callout: { text: 'Delete this callout?', confirm: 'Delete callout' },
  header: { text: 'Delete this header?', confirm: 'Delete header' },
  image: { text: 'Delete this image?', confirm: 'Delete image' },
} as const;

/** What deleting a block asks first, and its button; a step is named by its number. */
export function delete_question(kind: keyof typeof DELETE_BLOCK | 'step', stepNumber: number): { readonly text: string; readonly confirm: string } {
  if (kind !== 'step') return DELETE_BLOCK[kind];
  return { text: `Delete step ${stepNumber}? Its screenshot is removed from ${PLACES.this_computer}.`, confirm: 'Delete step' };
}

export const STATUS_WORDS = { saving: 'Saving…', unsaved: 'Unsaved' } as const;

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
