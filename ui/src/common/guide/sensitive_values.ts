/** The kinds of value a guide hides or suggests blurring. */
export type SensitiveKind = 'password' | 'secret' | 'custom' | 'email' | 'card' | 'iban' | 'ssn' | 'phone' | 'ip' | 'name';

export interface SensitiveMatch {
  readonly kind: SensitiveKind;
  readonly start: number;
  readonly end: number;
  readonly text: string;
}

/** The words that stand for a hidden value of each kind. */
export const HIDDEN_AS: Readonly<Record<SensitiveKind, string>> = {
  password: 'your password',
  secret: 'your key',
  custom: 'the value',
  email: 'your email address',
  card: 'the card number',
  iban: 'the account number',
  ssn: 'the ID number',
  phone: 'your phone number',
  ip: 'the IP address',
  name: 'the name',
};

// Which of two matches of equal start and length wins.
const KIND_ORDER: Readonly<Record<SensitiveKind, number>> = {
  password: 0,
  secret: 0,
  custom: 1,
  email: 2,
  card: 3,
  iban: 4,
  ssn: 5,
  phone: 6,
  ip: 7,
  name: 8,
};

const SCANNED_LENGTH = 20_000;

// Well-known shapes of keys and access tokens: payment keys, prefixed secret keys, personal
// access tokens of code hosts, chat bot tokens, cloud access key ids and three-part web tokens.
const KNOWN_SECRETS = [
  /\b[sprk]k_(?:live|test)_[A-Za-z0-9]{10,}/g,
  /\bsk-(?:[a-z]+-)?[A-Za-z0-9_-]{20,}/g,
  /\b(?:gh[pousr]_[A-Za-z0-9]{30,}|github_pat_[A-Za-z0-9_]{20,})/g,
  /\bxox[abposr]-[A-Za-z0-9-]{10,}/g,
  /\b(?:AKIA|ASIA)[A-Z0-9]{16}\b/g,
  /\beyJ[A-Za-z0-9_-]{5,}\.[A-Za-z0-9_-]{5,}\.[A-Za-z0-9_-]{5,}/g,
];
const LONG_TOKEN = /[A-Za-z0-9_-]{32,}={0,2}/g;

const PATTERNS: ReadonlyArray<readonly [SensitiveKind, RegExp, ((text: string) => boolean)?]> = [
  ['email', /[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}/g],
  ['card', /(?<!\d)\d(?:[ -]?\d){12,18}(?!\d)/g, passes_luhn],
  ['ssn', /(?<!\d)\d{3}-\d{2}-\d{4}(?!\d)/g],
  ['iban', /\b[A-Z]{2}\d{2}(?: ?[A-Z0-9]{4}){2,7}(?: ?[A-Z0-9]{1,4})?\b/g],
  [
    'phone',
    /(?<![\w.])(?:\+?\d{1,3}[ .-]?)?(?:\(\d{2,4}\)[ .-]?|\d{2,4}[ .-])\d{3,4}[ .-]?\d{3,4}(?!\w)/g,
    (text) => {
      const digits = text.replace(/\D/g, '').length;
      return digits >= 10 && digits <= 15;
    },
  ],
  ['ip', /(?<![\d.])(?:(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)\.){3}(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)(?![\d.])/g],
];

function passes_luhn(text: string): boolean {
  const digits = text.replace(/\D/g, '');
  let sum = 0;
  for (let i = 0; i < digits.length; i += 1) {
    let digit = Number(digits[digits.length - 1 - i]);
    if (i % 2 === 1) {
      digit *= 2;
      if (digit > 9) digit -= 9;
    }
    sum += digit;
  }
  return sum % 10 === 0;
}

function looks_like_token(text: string): boolean {
  const body = text.replace(/=+$/, '');
  if (!/\d/.test(body)) return false;
  const classes = [/[a-z]/, /[A-Z]/, /\d/].filter((pattern) => pattern.test(body)).length;
  return classes >= 2 && new Set(body).size >= 12;
}

function all_matches(pattern: RegExp, text: string, kind: SensitiveKind, accept?: (t: string) => boolean) {
  const found: SensitiveMatch[] = [];
  for (const match of text.matchAll(pattern)) {
    if (match[0] === '' || (accept !== undefined && !accept(match[0]))) continue;
    found.push({ kind, start: match.index, end: match.index + match[0].length, text: match[0] });
  }
  return found;
}

function custom_matches(text: string, terms: readonly string[]): SensitiveMatch[] {
  const found: SensitiveMatch[] = [];
  const lower = text.toLowerCase();
  for (const raw of terms) {
    const term = raw.trim().toLowerCase();
    if (term.length < 2) continue;
    for (let at = lower.indexOf(term); at >= 0; at = lower.indexOf(term, at + term.length)) {
      found.push({ kind: 'custom', start: at, end: at + term.length, text: text.slice(at, at + term.length) });
    }
  }
  return found;
}

/** Non-overlapping sensitive values in the first 20,000 characters, in text order. */
export function find_sensitive_values(text: string, customTerms: readonly string[] = []): SensitiveMatch[] {
  const scanned = text.slice(0, SCANNED_LENGTH);
  const candidates: SensitiveMatch[] = [];
  for (const pattern of KNOWN_SECRETS) candidates.push(...all_matches(pattern, scanned, 'secret'));
  candidates.push(...all_matches(LONG_TOKEN, scanned, 'secret', looks_like_token));
  for (const [kind, pattern, accept] of PATTERNS) candidates.push(...all_matches(pattern, scanned, kind, accept));
  candidates.push(...custom_matches(scanned, customTerms));
  candidates.sort((a, b) => a.start - b.start || b.end - b.start - (a.end - a.start) || KIND_ORDER[a.kind] - KIND_ORDER[b.kind]);
  const kept: SensitiveMatch[] = [];
  for (const match of candidates) {
    const last = kept.at(-1);
    if (last === undefined || match.start >= last.end) kept.push(match);
  }
  return kept;
}

/** The text with every sensitive value replaced by "•••". */
export function mask_sensitive_values(text: string, customTerms: readonly string[] = []): string {
  let masked = '';
  let from = 0;
  for (const match of find_sensitive_values(text, customTerms)) {
    masked += `${text.slice(from, match.start)}•••`;
    from = match.end;
  }
  return masked + text.slice(from);
}
