import { describe, expect, it } from 'vitest';
import type { Cut } from '../state/edit_state_types';
import { word_statuses, type TranscriptWord } from './transcript_words';
import {
  ALREADY_CUT,
  cleanup_candidates,
  cut_selection,
  move_focus,
  next_match,
  PAUSES_NEED_TIMINGS,
  press_word,
  remove_candidates,
  restore_selection,
  search_words,
  selected_span,
  selection_text,
  WORD_CUT_LIMIT,
  word_paragraphs,
} from './word_editing';

const word = (start: number, text = 'word'): TranscriptWord => ({ start, end: start + 400, text });
// Words every second, so that each deletion makes a cut of its own.
const spaced = (count: number) => Array.from({ length: count }, (_, i) => word(i * 1000, `w${i}`));
const context = { durationMs: 300_000 };
const whole = { startMs: 0, endMs: context.durationMs };
let ids = 0;
const make_id = () => `cut-${(ids += 1)}`;

describe('selecting words', () => {
  it.each([
    ['a press starts a selection', null, 4, false, { anchor: 4, focus: 4 }],
    ['a Shift press stretches it from its anchor', { anchor: 2, focus: 3 }, 6, true, { anchor: 2, focus: 6 }],
    ['a Shift press before the anchor selects backwards', { anchor: 5, focus: 5 }, 1, true, { anchor: 5, focus: 1 }],
    ['a Shift press with nothing selected starts one', null, 3, true, { anchor: 3, focus: 3 }],
    ['a plain press replaces the selection', { anchor: 2, focus: 8 }, 5, false, { anchor: 5, focus: 5 }],
  ])('%s', (_, selection, index, shift, expected) => {
    expect(press_word(selection, index, shift)).toEqual(expected);
  });

  it('moves the selection end with the arrows inside the transcript and counts the words', () => {
    expect(move_focus({ anchor: 2, focus: 2 }, -1, 5)).toEqual({ anchor: 2, focus: 1 });
    expect(move_focus({ anchor: 2, focus: 4 }, 1, 5)).toEqual({ anchor: 2, focus: 4 });
    expect(move_focus({ anchor: 0, focus: 0 }, -1, 5)).toEqual({ anchor: 0, focus: 0 });
    expect(selected_span({ anchor: 6, focus: 2 })).toEqual([2, 6]);
    expect([selection_text(null), selection_text({ anchor: 3, focus: 3 }), selection_text({ anchor: 5, focus: 2 })]).toEqual([
      'Drag or Shift-click to select',
      '1 word selected',
      '4 words selected',
    ]);
  });
});

describe('searching the transcript', () => {
  const words = ['Open', 'the', "café's", 'SETTINGS,', 'then', 'settings', 'again'].map((text, i) => word(i * 1000, text));

  it('matches words whose plain text holds the query, ignoring case, accents and apostrophes', () => {
    expect(search_words(words, 'setting')).toEqual([3, 5]);
    expect(search_words(words, 'Cafes')).toEqual([2]);
    expect(search_words(words, '  ')).toEqual([]);
    expect(search_words(words, 'zebra')).toEqual([]);
  });

  it.each([
    ['from no selection, the first match', null, 3],
    ['after a match, the next one', { anchor: 3, focus: 3 }, 5],
    ['past the last match, back to the first', { anchor: 5, focus: 6 }, 3],
    ['from a selection between matches, the one after its end', { anchor: 0, focus: 4 }, 5],
  ])('Enter selects %s', (_, selection, expected) => {
    expect(next_match(search_words(words, 'settings'), selection)).toBe(expected);
  });

  it('finds nothing to jump to without matches', () => {
    expect(next_match([], null)).toBeNull();
  });
});

describe('cutting and restoring words', () => {
  it('cuts a selection and restores it to the edit it came from', () => {
    const words = spaced(6);
    const statuses = word_statuses(words, [], whole);
    const cut = cut_selection([], words, statuses, { anchor: 3, focus: 1 }, context, 'c');
    expect(cut).toEqual({ cuts: [{ id: 'c', startMs: 960, endMs: 3440 }] });
    const cuts = (cut as { cuts: Cut[] }).cuts;
    expect(word_statuses(words, cuts, whole)).toEqual(['kept', 'cut', 'cut', 'cut', 'kept', 'kept']);
    expect(restore_selection(cuts, words, { anchor: 1, focus: 3 }, context, make_id)).toEqual({ cuts: [] });
  });

  it('refuses to cut words that are all cut already, naming Restore', () => {
    const words = spaced(4);
    const cuts = [{ id: 'c', startMs: 900, endMs: 2500 }];
    expect(cut_selection(cuts, words, word_statuses(words, cuts, whole), { anchor: 1, focus: 2 }, context, 'd')).toEqual({ error: ALREADY_CUT });
  });

  it('allows the hundredth cut and refuses the hundred-and-first, leaving the cuts as they were', () => {
    const words = spaced(205);
    let cuts: Cut[] = [];
    for (let i = 0; i < 99; i += 1) cuts = (cut_selection(cuts, words, word_statuses(words, cuts, whole), { anchor: i * 2, focus: i * 2 }, context, make_id()) as { cuts: Cut[] }).cuts;
    expect(cuts).toHaveLength(99);
    const hundredth = cut_selection(cuts, words, word_statuses(words, cuts, whole), { anchor: 198, focus: 198 }, context, 'c100');
    expect('cuts' in hundredth && hundredth.cuts).toHaveLength(100);
    const full = (hundredth as { cuts: Cut[] }).cuts;
    expect(cut_selection(full, words, word_statuses(words, full, whole), { anchor: 202, focus: 202 }, context, 'c101')).toEqual({ error: WORD_CUT_LIMIT });
    // A deletion that joins the cut beside it makes no new cut and stays allowed.
    expect('cuts' in cut_selection(full, words, word_statuses(words, full, whole), { anchor: 199, focus: 199 }, context, 'c101')).toBe(true);
    // Restoring a word in the middle of a cut splits it in two: one cut too many at the limit.
    const wide = [...full.slice(0, 99), { id: 'wide', startMs: 199_900, endMs: 203_500 }];
    expect(restore_selection(wide, words, { anchor: 201, focus: 201 }, context, make_id)).toEqual({ error: WORD_CUT_LIMIT });
  });
});

describe('removing fillers and pauses', () => {
  const words = [word(0, 'So'), word(500, 'um'), word(1000, 'we'), word(4000, 'open'), word(4500, 'uh'), word(5000, 'it')];
  const statuses = word_statuses(words, [], { startMs: 0, endMs: 5400 });
  const short = { durationMs: 5400 };

  it('lists fillers and the pauses longer than asked, sorted by time', () => {
    const found = cleanup_candidates(words, statuses, [], null, short, { fillers: true, pausesLongerThanMs: 1000 });
    expect(Array.isArray(found) && found.map((candidate) => [candidate.kind, candidate.label])).toEqual([
      ['filler', 'um'],
      ['pause', '2.6s pause'],
      ['filler', 'uh'],
    ]);
    const noFillers = cleanup_candidates(words, statuses, [], null, short, { fillers: false, pausesLongerThanMs: 3000 });
    expect(noFillers).toEqual([]);
  });

  it('needs word timings or the recording audio', () => {
    expect(cleanup_candidates(null, [], [], null, short, { fillers: true, pausesLongerThanMs: 1000 })).toEqual({ error: PAUSES_NEED_TIMINGS });
  });

  it('adds the ticked candidates as cuts, within the limit', () => {
    const found = cleanup_candidates(words, statuses, [], null, short, { fillers: true, pausesLongerThanMs: 1000 }) as { startMs: number; endMs: number }[];
    const removed = remove_candidates([], found as never, make_id);
    expect('cuts' in removed && removed.cuts.length).toBe(3);
    const full = Array.from({ length: 100 }, (_, i) => ({ id: `f${i}`, startMs: 10_000 + i * 1000, endMs: 10_200 + i * 1000 }));
    expect(remove_candidates(full, found as never, make_id)).toEqual({ error: WORD_CUT_LIMIT });
  });
});

describe('paragraphs', () => {
  it('puts each word in the last segment starting at or before it', () => {
    expect(word_paragraphs(spaced(5), [0, 1500, 3000])).toEqual([0, 0, 1, 2, 2]);
    expect(word_paragraphs(spaced(2), [])).toEqual([0, 0]);
  });
});
