import { describe, expect, it } from 'vitest';
import { user_locale } from './user_locale';

describe('user_locale', () => {
  it.each([
    ['fr-FR', 'fr-FR'],
    ['en-gb', 'en-GB'],
    // The C locale's tag, which Intl refuses.
    ['c', 'en'],
    ['', 'en'],
    [undefined, 'en'],
  ])('%s formats as %s', (language, expected) => {
    const locale = user_locale(language);
    expect(locale).toBe(expected);
    expect(() => new Date(0).toLocaleDateString(locale, { month: 'short' })).not.toThrow();
  });
});
