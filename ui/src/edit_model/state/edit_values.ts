// Readers of single values inside a stored or received edit state. Each takes whatever JSON (or
// worse) it is given and answers a valid value or a fallback; none throws.

export type JsonRecord = Record<string, unknown>;

export function is_record(value: unknown): value is JsonRecord {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Whether a member was given at all: JSON null counts as left out. */
export function is_given(value: unknown): boolean {
  return value !== undefined && value !== null;
}

export function is_finite_number(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

/** `value` when it is a finite number, else `fallback`, then limited to [min, max]. */
export function clamp(value: unknown, min: number, max: number, fallback: number): number {
  const number = is_finite_number(value) ? value : fallback;
  return number < min ? min : number > max ? max : number;
}

export function limit(value: number, min: number, max: number): number {
  return value < min ? min : value > max ? max : value;
}

export function round_to(value: number, decimals: number): number {
  const factor = 10 ** decimals;
  const rounded = Math.round(value * factor) / factor;
  // -0 would print as 0 and read back as 0, but compares differently in deep equality.
  return rounded === 0 ? 0 : rounded;
}

const HEX_COLOUR = /^#(?:[0-9a-f]{3}|[0-9a-f]{4}|[0-9a-f]{6}|[0-9a-f]{8})$/;

/** A `#` colour of 3, 4, 6 or 8 hex digits, trimmed and lower-cased; "transparent" only where allowed. */
export function read_colour(value: unknown, fallback: string, allow_transparent = false): string {
  const colour = typeof value === 'string' ? value.trim().toLowerCase() : null;
  if (colour === null) return fallback;
  if (HEX_COLOUR.test(colour)) return colour;
  return allow_transparent && colour === 'transparent' ? colour : fallback;
}

export function is_colour(value: unknown): boolean {
  return typeof value === 'string' && HEX_COLOUR.test(value.trim().toLowerCase());
}

const SURROGATE = /[\uD800-\uDFFF]/;

/**
 * The first `max` code points of a text, never ending inside a surrogate pair; a lone surrogate
 * becomes U+FFFD, since the core refuses text that is not well-formed.
 */
export function cut_code_points(text: string, max: number): string {
  if (text.length <= max && !SURROGATE.test(text)) return text;
  let out = '';
  let count = 0;
  for (let i = 0; i < text.length && count < max; count += 1) {
    const unit = text.charCodeAt(i);
    if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < text.length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) {
        out += text.slice(i, i + 2);
        i += 2;
        continue;
      }
    }
    out += unit >= 0xd800 && unit <= 0xdfff ? '\uFFFD' : text[i];
    i += 1;
  }
  return out;
}

/** The number of code points of a text (a surrogate pair counts once). */
export function code_point_count(text: string): number {
  let count = 0;
  for (let i = 0; i < text.length; i += 1) {
    const unit = text.charCodeAt(i);
    if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < text.length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) i += 1;
    }
    count += 1;
  }
  return count;
}

/**
 * A text trimmed and cut to `max` code points, or null when it is not a string or nothing remains.
 * White space left at the cut is trimmed too, so that reading the result again gives the same text.
 */
export function read_text(value: unknown, max: number): string | null {
  if (typeof value !== 'string') return null;
  const text = cut_code_points(value.trim(), max).trimEnd();
  return text.length > 0 ? text : null;
}

/** An id: a text trimmed and cut to 80 characters; empty is no id. */
export function read_id(value: unknown): string | null {
  return read_text(value, 80);
}

export function read_choice<const T extends string>(value: unknown, choices: readonly T[]): T | null {
  return typeof value === 'string' && (choices as readonly string[]).includes(value) ? (value as T) : null;
}

/** The first `max` entries of a list, or none for anything that is not an array. */
export function first_entries(value: unknown, max: number): readonly unknown[] {
  if (!Array.isArray(value)) return [];
  return value.length <= max ? value : value.slice(0, max);
}

export function compare_numbers(a: number, b: number): number {
  return a - b;
}

export function compare_texts(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}
