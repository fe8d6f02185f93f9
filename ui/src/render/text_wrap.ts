// Greedy word wrapping against the canvas's own text measure.

export type Measure = (text: string) => number;

/** Lines of one paragraph, broken between words before a line passes `max_width`. */
export function wrap_paragraph(measure: Measure, paragraph: string, max_width: number): string[] {
  const words = paragraph.split(/\s+/).filter((word) => word !== '');
  const lines: string[] = [];
  let line = '';
  for (const word of words) {
    const candidate = line === '' ? word : `${line} ${word}`;
    if (line !== '' && measure(candidate) > max_width) {
      lines.push(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  if (line !== '' || lines.length === 0) lines.push(line);
  return lines;
}

/** Lines of a text wrapped by words at `max_width`, its own line breaks kept, at most `max_lines`. */
export function wrap_text(measure: Measure, text: string, max_width: number, max_lines: number): string[] {
  const lines: string[] = [];
  for (const paragraph of text.split('\n')) {
    for (const line of wrap_paragraph(measure, paragraph, max_width)) {
      if (lines.length === max_lines) return lines;
      lines.push(line);
    }
  }
  return lines;
}

/** The canvas's width of a text in its current font. */
export function canvas_measure(context: CanvasRenderingContext2D): Measure {
  return (text) => context.measureText(text).width;
}
