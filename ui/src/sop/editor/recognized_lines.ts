import { is_record } from '../../common/guide/capture_event';
import type { RecognizedLine } from './sop_editor_backend';

const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

/**
 * The lines of a text recognition answer in the picture's pixels: each box (fractions of the
 * image) times the width and height the recogniser reports, or the decoded picture's when it
 * reports none.
 */
export function recognized_lines(answer: unknown, decoded: { readonly width: number; readonly height: number }): RecognizedLine[] {
  if (!is_record(answer) || !Array.isArray(answer.lines)) return [];
  const width = finite(answer.width) && answer.width > 0 ? answer.width : decoded.width;
  const height = finite(answer.height) && answer.height > 0 ? answer.height : decoded.height;
  const lines: RecognizedLine[] = [];
  for (const line of answer.lines) {
    if (!is_record(line) || typeof line.text !== 'string' || !is_record(line.box)) continue;
    const { x, y, width: w, height: h } = line.box;
    if (!finite(x) || !finite(y) || !finite(w) || !finite(h)) continue;
    lines.push({ text: line.text, rect: { x: x * width, y: y * height, width: w * width, height: h * height } });
  }
  return lines;
}
