import { describe, expect, it } from 'vitest';
import { edit_timeline_map } from '../tracks/edit_timeline';
import { place_titles, placement_text, title_length_ms, title_text, titles_added_text, titles_limit_error, type PlacedTitle, type SpokenWord } from './script_titles';
import { checklistItems, type ChecklistItem } from './teleprompter_script';

const item = (text: string, kind: ChecklistItem['kind'] = 'text', key = 'l1-0'): ChecklistItem => ({ key, anchorKey: key, text, kind, words: text.split(' ').length });
const say = (sentence: string, from: number, step = 400): SpokenWord[] => sentence.split(' ').map((text, i) => ({ text, start: from + i * step }));
const placed = (result: ReturnType<typeof place_titles>) => {
  if (!Array.isArray(result)) throw new Error(result.error);
  return result.map((title: PlacedTitle) => [title.startMs, title.endMs, title.anchor]);
};

describe('title text and length', () => {
  const long = `${'word '.repeat(19)}wordy ending here and more`;
  it.each([
    ['a heading whole', item('Intro. The plan', 'heading'), 'Intro. The plan'],
    ['the first sentence of a line', item('Open the app. Then click Save!'), 'Open the app.'],
    ['a question ends the sentence', item('Ready? Go'), 'Ready?'],
    ['a line without an end stop whole', item('Click save'), 'Click save'],
    ['a long line cut to 99 characters without the space before the cut', item(long), `${long.slice(0, 99).trimEnd()}…`],
  ])('%s', (_, source, expected) => {
    expect(title_text(source)).toBe(expected);
    expect(title_text(source).length).toBeLessThanOrEqual(100);
  });

  it.each([
    ['', 2000],
    ['one two', 2000],
    ['a b c d e f g h i j', 4700],
    ['a b c d e f g h i j k l m n o p q r s t', 5000],
  ])('%j shows for %i ms', (text, ms) => {
    expect(title_length_ms(text)).toBe(ms);
  });
});

describe('the 100-text limit', () => {
  it.each([
    [97, 5, 'The editor holds up to 100 text items. Tick 3 or fewer.'],
    [97, 3, null],
    [100, 1, 'The editor holds up to 100 text items. Tick 0 or fewer.'],
    [120, 1, 'The editor holds up to 100 text items. Tick 0 or fewer.'],
  ])('%i texts and %i ticked', (existing, adding, expected) => {
    expect(titles_limit_error(existing, adding)).toBe(expected);
  });
});

describe('placing titles', () => {
  const items = checklistItems('# Intro\n# Open the settings\n# Wrap up', 'auto');
  const words = [...say('hello and welcome', 500), ...say('now we open the settings panel', 8000), ...say('to wrap up thanks', 20_000)];
  const plain = edit_timeline_map(30_000, [], { startMs: 0, endMs: 30_000 });

  it('starts a title where its words are spoken, mapped past a cut before them', () => {
    const cut = edit_timeline_map(30_000, [{ id: 'c', startMs: 2000, endMs: 6000 }], { startMs: 0, endMs: 30_000 });
    // "Open the settings" is said from 8.8 s of the recording, 4.8 s into the edit after the cut.
    const [intro, settings, wrap] = placed(place_titles(items, 'auto', { map: cut, playheadEditedMs: null, words, cueTimes: [] }));
    expect(settings).toEqual([8800, 8800 + title_length_ms('Open the settings'), 'spoken']);
    expect(intro?.[2]).toBe('spread');
    expect(intro?.[0]).toBe(0);
    expect(wrap?.[0]).toBe(20_400);
    expect(wrap?.[2]).toBe('spoken');
  });

  it('matches with one item word skipped or one extra word said, and not with too few', () => {
    const spoken = (line: string, said: string) => placed(place_titles([item(line)], 'auto', { map: plain, playheadEditedMs: null, words: say(said, 10_000), cueTimes: [] }))[0]?.[2];
    expect(spoken('open the main settings', 'open the settings')).toBe('spoken');
    expect(spoken('open the settings', 'open um the settings')).toBe('spoken');
    expect(spoken('open the settings now', 'close the door')).toBe('spread');
  });

  it('uses the prompter cue when the words are not found, and spreads the rest up to the end', () => {
    const cues = [{ key: items[1]!.key, ms: 12_000 }];
    const result = place_titles(items, 'auto', { map: plain, playheadEditedMs: null, words: [], cueTimes: cues });
    expect(placed(result).map(([start, , anchor]) => [start, anchor])).toEqual([
      [0, 'spread'],
      [12_000, 'prompter'],
      [21_000, 'spread'],
    ]);
    expect(titles_added_text(result as PlacedTitle[], 'auto')).toBe('Added 3 titles (1 where the prompter reached it).');
  });

  it('spreads evenly and ends each title before the next one starts', () => {
    const crowded = edit_timeline_map(3000, [], { startMs: 0, endMs: 3000 });
    expect(placed(place_titles(items, 'even', { map: crowded, playheadEditedMs: null, words, cueTimes: [] }))).toEqual([
      [0, 900, 'spread'],
      [1000, 1900, 'spread'],
      [2000, 3000, 'spread'],
    ]);
  });

  it('plays them in a row from the playhead, moved back and shortened when little is left', () => {
    expect(placed(place_titles(items, 'playhead', { map: plain, playheadEditedMs: 5000, words: null, cueTimes: [] }))).toEqual([
      [5000, 6900, 'spread'],
      [7000, 9150, 'spread'],
      [9250, 11_250, 'spread'],
    ]);
    // 1.5 s before the end: the three titles need 1.8 s at least, so they start at 1.2 s from the end.
    const late = placed(place_titles(items, 'playhead', { map: plain, playheadEditedMs: 29_500, words: null, cueTimes: [] }));
    expect(late.map(([start, end]) => [start, end])).toEqual([
      [28_200, 28_800],
      [28_800, 29_400],
      [29_400, 30_000],
    ]);
  });

  it('adds nothing for no items and refuses an edit shorter than a title', () => {
    expect(place_titles([], 'even', { map: plain, playheadEditedMs: null, words: null, cueTimes: [] })).toEqual([]);
    expect(place_titles(items, 'even', { map: edit_timeline_map(500, [], { startMs: 0, endMs: 500 }), playheadEditedMs: null, words: null, cueTimes: [] })).toEqual({
      error: 'This recording is too short for titles.',
    });
  });
});

describe('what the placement says', () => {
  it.each([
    ['auto', 'word', true, 'Each title starts where its words are spoken (word timings), then where the prompter reached it. Unmatched items are spaced between them.'],
    ['auto', 'estimated', false, 'Each title starts where its words are spoken (estimated from the transcript). Unmatched items are spaced between them.'],
    ['auto', null, true, 'No transcript yet, so titles start where the prompter reached each item while recording.'],
    ['auto', null, false, 'No transcript or prompter timing yet, so titles are spread evenly.'],
    ['even', 'word', true, 'Titles are spread evenly across the edited video.'],
    ['playhead', null, false, 'Titles play one after another from the playhead.'],
  ] as const)('%s with a %s transcript (cues: %s)', (placement, transcript, cues, expected) => {
    expect(placement_text(placement, transcript, cues)).toBe(expected);
  });

  it('counts the titles placed where spoken and where the prompter reached them', () => {
    const title = (anchor: PlacedTitle['anchor']) => ({ anchor }) as PlacedTitle;
    expect(titles_added_text([title('spoken'), title('spoken'), title('prompter'), title('prompter'), title('spread')], 'auto')).toBe(
      'Added 5 titles (2 where spoken, 2 where the prompter reached them).',
    );
    expect(titles_added_text([title('spoken')], 'even')).toBe('Added 1 title.');
  });
});
