// The two sorts of text of a guide document. JavaScript strings count UTF-16 code units, which is
// what the limits count, so slicing is exact; a cut that would split a surrogate pair drops its
// first half too, so no lone surrogate is ever stored.

// Control characters other than tab and line feed (carriage returns are turned into line feeds first).
const CONTROL_CHARACTERS = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\u007F]/g;

/** `text` cut to at most `limit` UTF-16 code units, never inside a surrogate pair. */
export function cut_utf16(text: string, limit: number): string {
  if (text.length <= limit) return text;
  const code = text.charCodeAt(limit - 1);
  const splitsPair = code >= 0xd800 && code <= 0xdbff;
  return text.slice(0, splitsPair ? limit - 1 : limit);
}

function clean_lines(text: string): string {
  return text.replace(/\r\n?/g, '\n').replace(CONTROL_CHARACTERS, '');
}

/** Multi-line text: line breaks as LF, control characters removed, cut (and trimmed when asked). */
export function multi_line_text(value: unknown, limit: number, trim = true): string {
  if (typeof value !== 'string') return '';
  const cleaned = clean_lines(value);
  return trim ? cut_utf16(cleaned.trim(), limit).trim() : cut_utf16(cleaned, limit);
}

/** Single-line text: cleaned at twice the limit, white space collapsed, trimmed, cut. */
export function single_line_text(value: unknown, limit: number): string {
  if (typeof value !== 'string') return '';
  const cleaned = cut_utf16(clean_lines(value), limit * 2)
    .replace(/\s+/g, ' ')
    .trim();
  return cut_utf16(cleaned, limit).trim();
}

/** White space collapsed to single spaces and trimmed. */
export function collapse_white_space(text: string): string {
  return text.replace(/\s+/g, ' ').trim();
}
