import { type RefObject, useEffect, useRef } from 'react';
import { word_at, type TranscriptWord } from '../../edit_model/transcript/transcript_words';

const SCROLL_MARGIN_PX = 28;

/**
 * Marks the word (or segment) at the playhead in the list and keeps it in view, once a frame, without
 * rendering: a transcript of tens of thousands of words must not slow the preview down.
 * While `holding()` (a selection being made) the list does not scroll.
 */
export function useSpokenWord(
  list: RefObject<HTMLElement | null>,
  words: readonly TranscriptWord[],
  playheadMs: () => number,
  holding: () => boolean,
  attribute: 'data-word' | 'data-segment' = 'data-word',
): void {
  const clock = useRef({ playheadMs, holding });
  clock.current = { playheadMs, holding };
  useEffect(() => {
    let frame = 0;
    let current = -2;
    let marked: Element | null = null;
    const follow = () => {
      frame = requestAnimationFrame(follow);
      const container = list.current;
      const index = word_at(words, clock.current.playheadMs());
      if (container === null || index === current) return;
      current = index;
      marked?.removeAttribute('data-current');
      marked = index < 0 ? null : container.querySelector(`[${attribute}="${index}"]`);
      if (marked === null) return;
      marked.setAttribute('data-current', '');
      if (clock.current.holding()) return;
      const box = marked.getBoundingClientRect();
      const view = container.getBoundingClientRect();
      if (box.top < view.top + SCROLL_MARGIN_PX || box.bottom > view.bottom - SCROLL_MARGIN_PX) {
        container.scrollTop += box.top - view.top - view.height / 3;
      }
    };
    frame = requestAnimationFrame(follow);
    return () => {
      cancelAnimationFrame(frame);
      marked?.removeAttribute('data-current');
    };
  }, [list, words, attribute]);
}
