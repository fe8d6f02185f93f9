import type { CalloutTone, GuideBlock } from './guide_types';

export type CalloutBlock = Extract<GuideBlock, { readonly kind: 'callout' }>;

/** The word that names a callout's tone where it has no title of its own. */
export const CALLOUT_TONE_WORDS: Readonly<Record<CalloutTone, string>> = { tip: 'Tip', note: 'Note', warning: 'Warning', danger: 'Important', success: 'Done' };

/**
 * The heading a callout is drawn with wherever it is shown (every export, the review): its own
 * title, else its tone's word. Its text follows with its inline markup.
 */
export const callout_heading = (block: CalloutBlock): string => block.title ?? CALLOUT_TONE_WORDS[block.tone];
