const FALLBACK_LOCALE = 'en';

/**
 * The language tag to format dates and numbers for: the web view's language when it is a tag the
 * formatters take, else English. A desktop started under the C locale gives its web view "c",
 * which every Intl formatter refuses with a RangeError.
 */
export function user_locale(language: string | undefined = globalThis.navigator?.language): string {
  if (language === undefined || language === '') return FALLBACK_LOCALE;
  try {
    return Intl.getCanonicalLocales(language)[0] ?? FALLBACK_LOCALE;
  } catch {
    return FALLBACK_LOCALE;
  }
}
