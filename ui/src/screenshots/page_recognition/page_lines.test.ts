import { describe, expect, it } from 'vitest';
import { lines_from_blocks, type BlockWord } from './page_lines';

const word = (text: string, confidence: number, x0: number, y0 = 10, x1 = x0 + 20, y1 = 24): BlockWord => ({
  text,
  confidence,
  bbox: { x0, y0, x1, y1 },
});
const block = (...lines: BlockWord[][]) => ({ paragraphs: [{ lines: lines.map((words) => ({ words })) }] });

describe('in-page text lines', () => {
  it('keep sure words with boxes, joined by single spaces with their offsets', () => {
    const lines = lines_from_blocks([
      block([word(' Save ', 91, 10), word('as', 39, 40), word('draft', 40, 70, 8, 100, 26), word('  ', 99, 120), { text: 'x', confidence: 99 }]),
    ]);
    expect(lines).toEqual([
      {
        text: 'Save draft',
        rect: { x: 10, y: 8, width: 90, height: 18 },
        words: [
          { start: 0, end: 4, rect: { x: 10, y: 10, width: 20, height: 14 } },
          { start: 5, end: 10, rect: { x: 70, y: 8, width: 30, height: 18 } },
        ],
      },
    ]);
  });

  it('leave out a line whose words all fall below 40, across blocks and paragraphs', () => {
    const lines = lines_from_blocks([block([word('faint', 39, 0)], [word('Open', 80, 0)]), block([word('Close', 75, 5)])]);
    expect(lines.map((line) => line.text)).toEqual(['Open', 'Close']);
  });
});
