// Text and number cleaning of article fields. Single-line text is the guide's; multi-line text
// also folds runs of blank lines, which the help centre would otherwise draw as gaps.
import { finite_number } from '../record_values';
import { cut_utf16, multi_line_text } from '../guide/guide_text';

export { single_line_text } from '../guide/guide_text';

/** Line breaks as LF, control characters but tab removed, three or more breaks made two, trimmed, cut. */
export function article_text(value: unknown, limit: number): string {
  const cleaned = multi_line_text(value, Number.MAX_SAFE_INTEGER).replace(/\n{3,}/g, '\n\n');
  return cut_utf16(cleaned, limit).trim();
}

/** A finite number held to [min, max]; null for anything else. */
export function held_number(value: unknown, min: number, max: number): number | null {
  const n = finite_number(value);
  return n === null ? null : Math.min(max, Math.max(min, n));
}

/** A finite number held to [min, max] and rounded; null for anything else. */
export function held_whole(value: unknown, min: number, max: number): number | null {
  const n = held_number(value, min, max);
  return n === null ? null : Math.round(n);
}
