/** A rectangle in pixels of the recognised image, from its top-left corner. */
export interface PixelRect {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

/** A word of a line: its offsets in the line's text (end exclusive) and where it lies. */
export interface PageWord {
  readonly start: number;
  readonly end: number;
  readonly rect: PixelRect;
}

export interface PageLine {
  readonly text: string;
  readonly rect: PixelRect;
  readonly words: readonly PageWord[];
}

/** The parts of the recogniser's block structure that lines are built from. */
export interface BlockWord {
  readonly text: string;
  readonly confidence: number;
  readonly bbox?: { readonly x0: number; readonly y0: number; readonly x1: number; readonly y1: number } | null;
}
export interface BlockTree {
  readonly paragraphs: readonly { readonly lines: readonly { readonly words: readonly BlockWord[] }[] }[];
}

export const MIN_WORD_CONFIDENCE = 40;

function around(rects: readonly PixelRect[]): PixelRect {
  const left = Math.min(...rects.map((r) => r.x));
  const top = Math.min(...rects.map((r) => r.y));
  const right = Math.max(...rects.map((r) => r.x + r.width));
  const bottom = Math.max(...rects.map((r) => r.y + r.height));
  return { x: left, y: top, width: right - left, height: bottom - top };
}

/**
 * The lines of every paragraph of every block: each made of its words with a non-blank text, a
 * confidence of at least 40 and a box, joined by single spaces; a line without such words is left
 * out; a line's rectangle is the smallest one around its words.
 */
export function lines_from_blocks(blocks: readonly BlockTree[]): PageLine[] {
  const lines: PageLine[] = [];
  for (const block of blocks) {
    for (const paragraph of block.paragraphs) {
      for (const line of paragraph.lines) {
        let text = '';
        const words: PageWord[] = [];
        for (const word of line.words) {
          const trimmed = word.text.trim();
          const box = word.bbox;
          if (trimmed === '' || word.confidence < MIN_WORD_CONFIDENCE || box === undefined || box === null) continue;
          if (text !== '') text += ' ';
          const start = text.length;
          text += trimmed;
          words.push({ start, end: text.length, rect: { x: box.x0, y: box.y0, width: box.x1 - box.x0, height: box.y1 - box.y0 } });
        }
        if (words.length > 0) lines.push({ text, rect: around(words.map((w) => w.rect)), words });
      }
    }
  }
  return lines;
}
