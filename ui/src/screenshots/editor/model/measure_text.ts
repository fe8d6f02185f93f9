import { MARKUP_FONT_STACK, MARKUP_LINE_HEIGHT } from './vocabulary';

/** What text measuring needs of a 2D drawing context. */
export type TextMeasurer = Pick<CanvasRenderingContext2D, 'font' | 'measureText'>;

export function markup_font(size: number, weight: 600 | 700 = 600): string {
  return `${weight} ${size}px ${MARKUP_FONT_STACK}`;
}

/** The text's lines, split at line feeds, with a carriage return before one dropped. */
export function text_lines(text: string): string[] {
  return text.split('\n').map((line) => (line.endsWith('\r') ? line.slice(0, -1) : line));
}

/**
 * The size of a text box: its widest line in the markup font when a context is at hand, else an
 * estimate of 0.56 × size a character; at least 0.6 × size wide, 1.25 × size a line high.
 */
export function measure_text(text: string, size: number, context?: TextMeasurer | null): { width: number; height: number } {
  const lines = text_lines(text);
  let widest = 0;
  if (context) {
    context.font = markup_font(size);
    for (const line of lines) widest = Math.max(widest, context.measureText(line === '' ? ' ' : line).width);
  } else {
    widest = Math.max(...lines.map((line) => line.length)) * size * 0.56;
  }
  return { width: Math.max(0.6 * size, widest), height: lines.length * size * MARKUP_LINE_HEIGHT };
}
