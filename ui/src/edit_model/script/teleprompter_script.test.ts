import { describe, expect, it } from 'vitest';
import {
  checklistItems,
  fnv1a,
  makeTeleprompterScript,
  readTeleprompterScript,
  scriptLines,
  scriptWords,
  wordCount,
} from './teleprompter_script';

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

describe('stored script records', () => {
  it.each([
    ['nothing', undefined],
    ['a string', '# Intro'],
    ['an array', ['# Intro']],
    ['a record without text', { splitMode: 'lines' }],
    ['a blank text', { text: '   \n ' }],
  ])('reads %s as no script', (_, value) => {
    expect(readTeleprompterScript(value)).toBeNull();
  });

  it('keeps what is sound in a damaged record', () => {
    expect(readTeleprompterScript({ text: '# Intro', splitMode: 'sideways', checkedKeys: 'h1-0', cueTimes: [null, 7, { key: 'h1-0', ms: 40 }] })).toEqual({
      text: '# Intro',
      splitMode: 'auto',
      checkedKeys: [],
      cueTimes: [{ key: 'h1-0', ms: 40 }],
    });
  });
});
