import { memo } from 'react';
import type { TranscriptWord, WordStatus } from '../../edit_model/transcript/transcript_words';
import { clock_text } from '../preview/time_text';
import { OUTSIDE_TRIM } from './transcript_texts';

export interface ParagraphProps {
  readonly first: number;
  readonly words: readonly TranscriptWord[];
  /** The words' states joined into one text, so that an unchanged paragraph is not drawn again. */
  readonly states: string;
  /** The selected part of this paragraph as word indexes, or null. */
  readonly selected: readonly [number, number] | null;
  /** The indexes of this paragraph's search matches joined by commas. */
  readonly matches: string;
}

const STATE_CLASSES: Readonly<Record<WordStatus, string>> = {
  kept: 'text-fg',
  cut: 'text-fg-subtle line-through decoration-danger/70',
  trimmed: 'text-fg-subtle/60 cursor-default',
};

/**
 * One transcript segment: its time and its words. Words carry their index and state as data
 * attributes; the list's owner handles presses for all of them, and marks the spoken word itself.
 */
export const Paragraph = memo(function Paragraph({ first, words, states, selected, matches }: ParagraphProps) {
  const found = new Set(matches === '' ? [] : matches.split(',').map(Number));
  return (
    <p className="text-sm leading-7" data-paragraph={first}>
      <span className="mr-2 align-middle font-mono text-[11px] text-fg-subtle tabular-nums">{clock_text(words[0]?.start ?? 0)}</span>
      {words.map((word, offset) => {
        const index = first + offset;
        const state = states[offset] === 'c' ? 'cut' : states[offset] === 't' ? 'trimmed' : 'kept';
        const isSelected = selected !== null && index >= selected[0] && index <= selected[1];
        // The space between words lets a long paragraph wrap.
        return [
          ' ',
          <span
            key={index}
            data-word={index}
            data-word-state={state}
            data-selected={isSelected ? '' : undefined}
            data-match={found.has(index) ? '' : undefined}
            title={state === 'trimmed' ? OUTSIDE_TRIM : undefined}
            className={`cursor-text rounded-xs px-0.5 select-none data-current:bg-primary-soft data-current:text-primary-soft-fg data-match:underline data-match:decoration-warning data-match:decoration-2 data-selected:bg-primary data-selected:text-primary-fg ${STATE_CLASSES[state]}`}
          >
            {word.text}
          </span>,
        ];
      })}
    </p>
  );
});

/** The one-letter form of a state that a paragraph's `states` text holds. */
export const STATE_LETTER: Readonly<Record<WordStatus, string>> = { kept: 'k', cut: 'c', trimmed: 't' };
