import { is_record, read_rect } from './capture_event';
import type { GuideRect, RedactionSource, RedactionSuggestion } from './guide_types';
import { find_sensitive_values } from './sensitive_values';

export interface OcrRedactionOptions {
  readonly idPrefix?: string;
  readonly source?: RedactionSource;
  readonly max?: number;
  readonly customTerms?: readonly string[];
}

interface Word {
  readonly start: number;
  readonly end: number;
  readonly rect: GuideRect;
}

// The line's text with the white space round every "@" taken out (recognition often reads
// "ada @ example.com"), and for each kept character its offset in the original.
function joined_at_signs(text: string): { readonly text: string; readonly origin: number[] } {
  let out = '';
  const origin: number[] = [];
  for (let i = 0; i < text.length; i += 1) {
    const c = text[i] as string;
    if (/\s/.test(c)) {
      const before = text.slice(0, i).trimEnd();
      const after = text.slice(i).trimStart();
      if (before.endsWith('@') || after.startsWith('@')) continue;
    }
    out += c;
    origin.push(i);
  }
  return { text: out, origin };
}

function union(rects: readonly GuideRect[]): GuideRect {
  const left = Math.min(...rects.map((r) => r.x));
  const top = Math.min(...rects.map((r) => r.y));
  const right = Math.max(...rects.map((r) => r.x + r.width));
  const bottom = Math.max(...rects.map((r) => r.y + r.height));
  return { x: left, y: top, width: right - left, height: bottom - top };
}

function read_words(value: unknown): Word[] {
  if (!Array.isArray(value)) return [];
  const words: Word[] = [];
  for (const entry of value) {
    if (!is_record(entry) || typeof entry.start !== 'number' || typeof entry.end !== 'number') continue;
    const rect = read_rect(entry.rect);
    if (rect !== null) words.push({ start: entry.start, end: entry.end, rect });
  }
  return words;
}

/** Areas of a screenshot to suggest blurring, from its recognised lines of text. */
export function ocr_redaction_suggestions(lines: readonly unknown[], options: OcrRedactionOptions = {}): RedactionSuggestion[] {
  const prefix = options.idPrefix ?? 'redact';
  const max = options.max ?? 100;
  const suggestions: RedactionSuggestion[] = [];
  for (const line of lines) {
    if (!is_record(line) || typeof line.text !== 'string' || line.text === '') continue;
    const lineRect = read_rect(line.rect);
    if (lineRect === null) continue;
    const words = read_words(line.words);
    const { text, origin } = joined_at_signs(line.text);
    const padding = Math.max(2, lineRect.height * 0.15);
    for (const match of find_sensitive_values(text, options.customTerms ?? [])) {
      if (suggestions.length >= max) return suggestions;
      const start = origin[match.start] ?? 0;
      const end = (origin[match.end - 1] ?? start) + 1;
      const covering = words.filter((w) => w.start < end && w.end > start).map((w) => w.rect);
      const charWidth = lineRect.width / Math.max(1, line.text.length);
      const base =
        covering.length > 0
          ? union(covering)
          : { x: lineRect.x + start * charWidth, y: lineRect.y, width: (end - start) * charWidth, height: lineRect.height };
      const x = Math.max(0, base.x - padding);
      const y = Math.max(0, base.y - padding);
      suggestions.push({
        id: `${prefix}-${suggestions.length + 1}`,
        rect: { x, y, width: base.x + base.width + padding - x, height: base.y + base.height + padding - y },
        kind: match.kind,
        source: options.source ?? 'ocr',
      });
    }
  }
  return suggestions;
}
