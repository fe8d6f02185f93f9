// Fitting a title's text into lines: shrinking it step by step down to a minimum size, then
// keeping the lines that fit and ending what had to be cut with "…".
import { wrap_paragraph } from '../text_wrap';

const SHRINK = 0.92;
const ELLIPSIS = '…';

/** Measures a text in a CSS font. */
export type FontMeasure = (font: string, text: string) => number;

export interface FitRequest {
  readonly text: string;
  readonly size: number;
  readonly minSize: number;
  readonly family: string;
  readonly weight: number;
  readonly italic?: boolean;
  readonly uppercase?: boolean;
  readonly maxWidth: number;
  readonly maxLines: number;
}

export interface FittedText {
  readonly lines: readonly string[];
  readonly size: number;
  readonly font: string;
}

/** A CSS font with the size rounded to a tenth of a pixel and at least 1. */
export function title_font(size: number, weight: number, family: string, italic = false): string {
  const px = Math.max(1, Math.round(size * 10) / 10);
  return `${italic ? 'italic ' : ''}${weight} ${px}px ${family}`;
}

function paragraphs(text: string): string[] {
  return text.split(/[\r\n]+/).filter((paragraph) => paragraph.trim() !== '');
}

function shorten(line: string, fits: (text: string) => boolean): string {
  let characters = [...line];
  while (characters.length > 0 && !fits(characters.join('').trimEnd() + ELLIPSIS)) characters = characters.slice(0, -1);
  return characters.join('').trimEnd() + ELLIPSIS;
}

export function fit_text(request: FitRequest, measure: FontMeasure): FittedText {
  const trimmed = (request.uppercase === true ? request.text.toUpperCase() : request.text).trim();
  const source = paragraphs(trimmed === '' ? ' ' : trimmed);
  const texts = source.length > 0 ? source : [' '];
  const minSize = Math.min(request.size, request.minSize);
  let size = request.size;
  for (;;) {
    const font = title_font(size, request.weight, request.family, request.italic);
    const width = (text: string) => measure(font, text);
    const lines = texts.flatMap((paragraph) => wrap_paragraph(width, paragraph, request.maxWidth));
    const fits = lines.length <= request.maxLines && lines.every((line) => width(line) <= request.maxWidth);
    if (fits) return { lines, size, font };
    if (size > minSize) {
      size = Math.max(minSize, size * SHRINK);
      continue;
    }
    const within = (text: string) => width(text) <= request.maxWidth;
    const kept = lines.slice(0, Math.max(1, request.maxLines)).map((line) => (within(line) ? line : shorten(line, within)));
    if (lines.length > kept.length) {
      const last = kept.length - 1;
      const line = kept[last]!;
      kept[last] = line.endsWith(ELLIPSIS) ? line : shorten(line + ' ', within);
    }
    return { lines: kept, size, font };
  }
}
