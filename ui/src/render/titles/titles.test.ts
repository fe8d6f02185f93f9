import { describe, expect, it } from 'vitest';
import { classic_thumbnail_lines } from './thumbnail_recipes';
import { fit_text, title_font } from './title_fit';
import { title_presence, title_visible_time } from './title_draw';

// 10 px per character at a 10 px font, scaled with the size in the font text.
const measure = (font: string, text: string) => Number(/ (\d+(?:\.\d+)?)px /.exec(font)![1]) * [...text].length;
const request = { size: 10, minSize: 5, family: 'sans-serif', weight: 700, maxWidth: 100, maxLines: 2 };

describe('fit_text', () => {
  it.each([
    ['keeps a text that fits at its size', 'short one', { lines: ['short one'], size: 10 }],
    ['wraps by words', 'aaaa bbbb cccc', { lines: ['aaaa bbbb', 'cccc'], size: 10 }],
    ['shrinks in steps of 0.92 until the lines fit', 'aaaaaaaaaaa', { lines: ['aaaaaaaaaaa'], size: 10 * 0.92 ** 2 }],
    ['keeps paragraphs apart and drops empty ones', 'one\n\n\ntwo', { lines: ['one', 'two'], size: 10 }],
    ['gives one empty line for an empty text', '   ', { lines: [''], size: 10 }],
  ] as const)('%s', (_name, text, expected) => {
    const fitted = fit_text({ ...request, text }, measure);
    if ('lines' in expected) expect(fitted.lines).toEqual(expected.lines);
    expect(fitted.size).toBeCloseTo(expected.size, 9);
  });

  it('ends the last kept line with "…" when lines are dropped at the minimum size', () => {
    const fitted = fit_text({ ...request, text: 'aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff gggg' }, measure);
    expect(fitted.size).toBe(5);
    expect(fitted.lines).toHaveLength(2);
    expect(fitted.lines[1]!.endsWith('…')).toBe(true);
    expect(fitted.lines.every((line) => measure(fitted.font, line) <= 100)).toBe(true);
  });

  it('shortens a word too wide even at the minimum size, and upper-cases when asked', () => {
    const fitted = fit_text({ ...request, text: 'x'.repeat(40), uppercase: true }, measure);
    expect(fitted.lines).toEqual([`${'X'.repeat(19)}…`]);
  });

  it('writes fonts with the size to a tenth of a pixel and at least 1', () => {
    expect(title_font(33.333, 700, 'Arial')).toBe('700 33.3px Arial');
    expect(title_font(0.2, 500, 'serif', true)).toBe('italic 500 1px serif');
  });
});

describe('title entry and exit', () => {
  it.each([
    // A 300 ms title enters and leaves over 100 ms each.
    [{ startMs: 0, endMs: 300 }, 0, 0, 1],
    [{ startMs: 0, endMs: 300 }, 50, 1 - 0.5 ** 3, 0.5 ** 3],
    [{ startMs: 0, endMs: 300 }, 150, 1, 0],
    [{ startMs: 0, endMs: 300 }, 250, 1 - 0.5 ** 3, 0],
    [{ startMs: 0, endMs: 3000 }, 175, 1 - 0.5 ** 3, 0.5 ** 3],
    [{ startMs: 0, endMs: 3000 }, 3000, 0, 0],
  ] as const)('%o at %i ms: opacity %d, slide %d', (item, time, opacity, slide) => {
    const presence = title_presence(item, time);
    expect(presence.opacity).toBeCloseTo(opacity, 9);
    expect(presence.slide).toBeCloseTo(slide, 9);
  });

  it('keeps a still preview inside the fully visible part', () => {
    expect(title_visible_time({ startMs: 1000, endMs: 4000 }, 0)).toBe(1350);
    expect(title_visible_time({ startMs: 1000, endMs: 4000 }, 5000)).toBe(3750);
    expect(title_visible_time({ startMs: 1000, endMs: 4000 }, 2000)).toBe(2000);
  });
});

describe('classic thumbnail title', () => {
  const chars = (text: string) => 10 * text.length;

  it.each([
    ['a short title on one line', 'Short', ['Short']],
    ['three lines at most, then a fourth of one word', 'aaa bbb ccc ddd eee fff ggg', ['aaa', 'bbb', 'ccc', 'ddd']],
    ['three lines exactly', 'aaa bbb ccc', ['aaa', 'bbb', 'ccc']],
  ] as const)('%s', (_name, title, lines) => {
    expect(classic_thumbnail_lines(chars, title, 50)).toEqual(lines);
  });
});
