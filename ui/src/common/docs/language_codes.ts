const LANGUAGE_TAG = /^[A-Za-z]{2,3}(?:-[A-Za-z0-9]{2,8})*$/;
const LANGUAGE_TAG_LIMIT = 20;

/** A language code in its usual case ("pt_br" → "pt-BR", "zh-hant-tw" → "zh-Hant-TW"); null when it is none. */
export function normalize_language_code(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const code = value.trim().replace(/_/g, '-');
  if (code.length > LANGUAGE_TAG_LIMIT || !LANGUAGE_TAG.test(code)) return null;
  const [first = '', ...rest] = code.split('-');
  const parts = rest.map((part) =>
    part.length === 2 ? part.toUpperCase() : part.length === 4 ? part[0]!.toUpperCase() + part.slice(1).toLowerCase() : part.toLowerCase(),
  );
  return [first.toLowerCase(), ...parts].join('-');
}

/** A language's name in the interface's language (English unless given); the code itself when the platform has none. */
export function language_display_name(code: string, interfaceLanguage = 'en'): string {
  try {
    const name = new Intl.DisplayNames([interfaceLanguage], { type: 'language', fallback: 'none' }).of(code);
    return name ?? code;
  } catch {
    return code;
  }
}
