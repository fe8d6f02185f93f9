import { type RefObject, useEffect, useRef } from 'react';
import { word_at, type TranscriptWord } from '../../edit_model/transcript/transcript_words';

const SCROLL_MARGIN_PX = 28;
const REBUILD_MS = 500;
const FOLLOW_MS = 100;

/**
 * Marks the word (or segment) at the playhead in the list and keeps it in view, ten times a second, without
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
    let current = -2;
    let marked: Element | null = null;
    // The list's items by index, found once: a selector over tens of thousands of words each frame would cost the frame.
    let items: Element[] = [];
    let builtAt = -Infinity;
    const item_at = (container: HTMLElement, index: number) => {
      let found = items[index];
      // An item missing from a fresh list (a search hides it) is looked for again at most twice a second.
      const stale = found === undefined ? performance.now() - builtAt > REBUILD_MS : !found.isConnected;
      if (stale) {
        builtAt = performance.now();
        items = [];
        for (const element of container.querySelectorAll(`[${attribute}]`)) items[Number(element.getAttribute(attribute))] = element;
        found = items[index];
      }
      return found ?? null;
    };
    // The spoken item is marked with a highlight of the document where the browser has them: an
    // attribute on one of tens of thousands of words costs a style pass over all of them.
    const highlights = typeof Highlight === 'undefined' ? undefined : globalThis.CSS?.highlights;
    const name = attribute === 'data-word' ? 'spoken-word' : 'spoken-segment';
    const unmark = () => {
      if (highlights !== undefined) highlights.delete(name);
      else marked?.removeAttribute('data-current');
    };
    const mark = (element: Element) => {
      if (highlights === undefined) return element.setAttribute('data-current', '');
      // A selected word keeps the selection's colours: the highlight would paint over them.
      if (element.hasAttribute('data-selected')) return void highlights.delete(name);
      const range = document.createRange();
      range.selectNodeContents(element);
      highlights.set(name, new Highlight(range));
    };
    // Ten looks a second follow speech; more would spend the preview's frames on the list's layout. A
    // timer, not animation frames: asking for frames has the web view draw the whole window each one.
    const follow = () => {
      const container = list.current;
      const index = word_at(words, clock.current.playheadMs());
      if (container === null || index === current) return;
      current = index;
      unmark();
      marked = index < 0 ? null : item_at(container, index);
      if (marked === null) return;
      mark(marked);
      if (clock.current.holding()) return;
      const box = marked.getBoundingClientRect();
      const view = container.getBoundingClientRect();
      if (box.top < view.top + SCROLL_MARGIN_PX || box.bottom > view.bottom - SCROLL_MARGIN_PX) {
        container.scrollTop += box.top - view.top - view.height / 3;
      }
    };
    follow();
    const timer = setInterval(follow, FOLLOW_MS);
    return () => {
      clearInterval(timer);
      unmark();
    };
  }, [list, words, attribute]);
}
