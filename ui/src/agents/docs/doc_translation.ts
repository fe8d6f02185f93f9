import { fields, text } from '../../common/record_values';

/** 32-bit FNV-1a over the text's UTF-16 code units, as 8 lower-case hexadecimal digits. */
export function fnv1a_hex(value: string): string {
  let hash = 2166136261;
  for (let i = 0; i < value.length; i += 1) {
    hash ^= value.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash.toString(16).padStart(8, '0');
}

/**
 * The strings of an article to translate, in source order: each with its translation when one
 * exists, marked outdated when that was made for another source text; without `all` only the
 * missing and outdated ones.
 */
export function article_strings(source: readonly unknown[], entries: readonly unknown[], all: boolean): Record<string, unknown>[] {
  const translated = new Map<string, { readonly text: string; readonly sourceHash: string | null }>();
  for (const value of entries) {
    const entry = fields(value);
    const key = text(entry?.key);
    if (key !== null) translated.set(key, { text: text(entry?.text) ?? '', sourceHash: text(entry?.sourceHash) });
  }
  return source.flatMap((value) => {
    const string = fields(value);
    const key = text(string?.key);
    if (string === null || key === null) return [];
    const sourceText = text(string.text) ?? '';
    const entry = translated.get(key);
    const outdated = entry !== undefined && entry.sourceHash !== fnv1a_hex(sourceText);
    if (!all && entry !== undefined && !outdated) return [];
    return [{ key, kind: string.kind ?? null, source: sourceText, ...(entry === undefined ? {} : { translation: entry.text }), ...(outdated ? { outdated: true } : {}) }];
  });
}
