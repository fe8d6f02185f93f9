import { describe, expect, it } from 'vitest';
import {
  checklistItems,
  fnv1a,
  makeTeleprompterScript,
  scriptLines,
  scriptWords,
  wordCount,
} from './teleprompter_script';
import {
  clampTeleprompterSettings,
  DEFAULT_TELEPROMPTER_SETTINGS,
  focusMask,
  parseStoredTeleprompter,
  readingTimeLeft,
  readingTimeText,
  scrollSpeed,
} from './teleprompter_settings';

describe('words', () => {
  it.each([
    ['Crème brûlée', ['creme', 'brulee']],
    ["Don't stop — it’s fine", ['dont', 'stop', 'its', 'fine']],
    ['ﬁve ２ tests', ['five', '2', 'tests']],
    ['  ...  ', []],
    ['Привет, мир!', ['привет', 'мир']],
  ])('%j has the words %j', (text, words) => {
    expect(scriptWords(text)).toEqual(words);
    expect(wordCount(text)).toBe(words.length);
  });
});

describe('keys', () => {
  it('is the FNV-1a hash over UTF-16 code units in base 36', () => {
    expect(fnv1a('')).toBe((2166136261).toString(36));
    expect(fnv1a('a')).toBe((0xe40c292c).toString(36));
    expect(fnv1a('foobar')).toBe((0xbf9cf968).toString(36));
  });

  it('counts identical lines apart and keys a line by its words', () => {
    const lines = scriptLines('Hello, world!\nhello world\n\n...\n...');
    const [first, second, third, fourth] = lines.map((line) => line.key);
    expect(first).toBe(`l${fnv1a('hello world')}-0`);
    expect(second).toBe(`l${fnv1a('hello world')}-1`);
    expect(third).toBe(`l${fnv1a('...')}-0`);
    expect(fourth).toBe(`l${fnv1a('...')}-1`);
  });
});

describe('lines and checklist items', () => {
  const script = ['## Demo', 'First line', '- second line', '', '1. Third', '', '# Outro', 'Bye'].join('\r\n');

  it('walks headings, text and paragraphs', () => {
    expect(scriptLines(script).map(({ text, kind, paragraph, words }) => [text, kind, paragraph, words])).toEqual([
      ['Demo', 'heading', 0, 1],
      ['First line', 'text', 1, 2],
      ['- second line', 'text', 1, 2],
      ['1. Third', 'text', 2, 2],
      ['Outro', 'heading', 3, 1],
      ['Bye', 'text', 4, 1],
    ]);
  });

  it.each([
    ['auto', ['Demo', 'Outro']],
    ['headings', ['Demo', 'Outro']],
    ['paragraphs', ['Demo', 'First line second line', 'Third', 'Outro', 'Bye']],
    ['lines', ['Demo', 'First line', 'second line', 'Third', 'Outro', 'Bye']],
  ] as const)('in %s mode gives %j', (mode, texts) => {
    expect(checklistItems(script, mode).map((item) => item.text)).toEqual(texts);
  });

  it('keys a paragraph by its joined text and anchors it at its first line', () => {
    const lines = scriptLines(script);
    const paragraph = checklistItems(script, 'paragraphs')[1];
    expect(paragraph?.key).toBe(`p${fnv1a('first line second line')}-0`);
    expect(paragraph?.anchorKey).toBe(lines[1]?.key);
    expect(paragraph?.kind).toBe('text');
    expect(checklistItems(script, 'lines')[2]?.key).toBe(lines[2]?.key);
  });

  it.each([
    ['one paragraph: lines', 'One\nTwo', ['One', 'Two']],
    ['two paragraphs: paragraphs', 'One\nTwo\n\nThree', ['One Two', 'Three']],
  ])('auto without headings picks %s', (_name, text, items) => {
    expect(checklistItems(text, 'auto').map((item) => item.text)).toEqual(items);
  });

  it('keeps at most 300 items and the first 50,000 characters', () => {
    const many = Array.from({ length: 400 }, (_, i) => `Line ${i}`).join('\n');
    expect(checklistItems(many, 'lines')).toHaveLength(300);
    const long = `${'a'.repeat(49_999)}\nsecond`;
    expect(scriptLines(long).map((line) => line.text.length)).toEqual([49_999]);
  });
});

describe('script data', () => {
  it('normalises keys, moments and the split mode', () => {
    const record = makeTeleprompterScript({
      text: 'Hello',
      splitMode: 'chapters',
      checkedKeys: ['lab-0', 'lab-0', 'Bad-1', 'x-12345', 7],
      cueTimes: [
        { key: 'lab-0', ms: 12.6 },
        { key: 'lab-0', ms: 40 },
        { key: 'lcd-1', ms: -1 },
        { key: 'lef-2', ms: Number.POSITIVE_INFINITY },
        { key: 'no key', ms: 5 },
        { key: 'lgh-3', ms: 0 },
      ],
    });
    expect(record).toEqual({
      text: 'Hello',
      splitMode: 'auto',
      checkedKeys: ['lab-0'],
      cueTimes: [
        { key: 'lab-0', ms: 13 },
        { key: 'lgh-3', ms: 0 },
      ],
    });
  });

  it('is no record at all for a blank script', () => {
    expect(makeTeleprompterScript({ text: ' \n\t', splitMode: 'auto', checkedKeys: [], cueTimes: [] })).toBeNull();
  });
});

describe('settings', () => {
  it.each([
    ['nothing', undefined, {}],
    ['too fast', { wordsPerMinute: 500 }, { wordsPerMinute: 260 }],
    ['an unknown theme', { theme: 'neon' }, { theme: 'dark' }],
    ['text where numbers go', { fontSize: '40', opacity: null }, {}],
    ['rounding', { lineHeight: 1.4567, markerPosition: 0.333, fontSize: 37.6 }, { lineHeight: 1.46, markerPosition: 0.33, fontSize: 38 }],
    ['below the bounds', { lineWidth: 10, opacity: 0.1 }, { lineWidth: 40, opacity: 0.5 }],
    ['non-bool switches', { mirror: 'yes', focusMode: 0 }, {}],
    ['good values kept', { scrollMode: 'manual', align: 'center', flip: true, splitMode: 'lines' }, { scrollMode: 'manual', align: 'center', flip: true, splitMode: 'lines' }],
  ])('clamps %s', (_name, stored, changes) => {
    expect(clampTeleprompterSettings(stored)).toEqual({ ...DEFAULT_TELEPROMPTER_SETTINGS, ...changes });
  });

  it.each([
    [null, null],
    ['', null],
    ['{oops', null],
    ['"text"', null],
    ['{"script":42}', { settings: DEFAULT_TELEPROMPTER_SETTINGS, script: '' }],
    ['{"script":"Hi","settings":{"fontSize":200}}', { settings: { ...DEFAULT_TELEPROMPTER_SETTINGS, fontSize: 96 }, script: 'Hi' }],
  ])('reads the stored state %j', (text, expected) => {
    expect(parseStoredTeleprompter(text)).toEqual(expected);
  });
});

describe('scrolling and reading time', () => {
  it('passes 1,400 words at 140 words a minute in ten minutes', () => {
    const range = 8000;
    const speed = scrollSpeed(range, 1400, 140);
    expect((range / speed) * 1000).toBeCloseTo(600_000, 6);
    expect(readingTimeLeft(1400, 140, 0, range)).toBe(600_000);
    expect(readingTimeLeft(1400, 140, range / 4, range)).toBe(450_000);
    expect(readingTimeLeft(1400, 140, 0, 0)).toBe(600_000);
  });

  it.each([
    [0, 100, 140],
    [100, 0, 140],
    [100, 10, 0],
  ])('does not move with range %i, %i words, %i wpm', (range, words, wpm) => {
    expect(scrollSpeed(range, words, wpm)).toBe(0);
  });

  it.each([
    [70, 140, '30s'],
    [140, 140, '1m 00s'],
    [400, 140, '2m 51s'],
  ])('reads %i words at %i wpm in %s', (words, wpm, text) => {
    expect(readingTimeText(words, wpm)).toBe(text);
  });

  it('keeps the focus mask stops within the view', () => {
    expect(focusMask(0.05)).toContain('black 0%, black 27%');
    expect(focusMask(0.9)).toContain('black 80%, black 100%');
  });
});
