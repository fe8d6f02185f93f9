import { find_sensitive_values } from './sensitive_values';

const ZERO_WIDTH = /[\u200B-\u200D\uFEFF]/g;
const LEADING_NOISE = /^[•·\-–—*"'“”‘’\s]+/;
const TRAILING_NOISE = /[\s:*•·"'“”‘’]+$/;
const GENERATED_ID = /^(?=.*\d)[A-Za-z0-9]+(?:[-_][A-Za-z0-9]+)+$/;
const HEX_RUN = /^[0-9a-f]{8,}$/i;
const HEX_AND_HYPHENS = /^[0-9a-f-]{32,}$/i;
const MAX_LENGTH = 60;

/**
 * A target's label as a reader would name the control, or "" when it names nothing a reader can
 * use: no letter or digit, a generated identifier, a long hexadecimal run, or a sensitive value.
 */
export function clean_ui_label(label: unknown): string {
  if (typeof label !== 'string') return '';
  const text = label.replace(ZERO_WIDTH, '').replace(/\s+/g, ' ').trim().replace(LEADING_NOISE, '').replace(TRAILING_NOISE, '');
  if (text === '' || !/[\p{L}\p{N}]/u.test(text)) return '';
  if ((text.length >= 16 && GENERATED_ID.test(text)) || HEX_RUN.test(text) || HEX_AND_HYPHENS.test(text)) return '';
  if (find_sensitive_values(text).length > 0) return '';
  if (text.length <= MAX_LENGTH) return text;
  let cut = text.slice(0, MAX_LENGTH - 1);
  const space = cut.lastIndexOf(' ');
  if (space > 30) cut = cut.slice(0, space);
  return `${cut.trimEnd()}…`;
}

/** The events with every target label cleaned; a label that cleans to nothing is removed. */
export function with_clean_labels<E extends { readonly target: { readonly label: string | null } | null }>(events: readonly E[]): E[] {
  return events.map((event) => {
    if (event.target === null || event.target.label === null) return event;
    const label = clean_ui_label(event.target.label);
    return { ...event, target: { ...event.target, label: label === '' ? null : label } };
  });
}
