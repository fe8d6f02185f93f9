import { describe, expect, it } from 'vitest';
import { find_sensitive_values, mask_sensitive_values } from './sensitive_values';

const kinds = (text: string, terms: string[] = []) => find_sensitive_values(text, terms).map((m) => [m.kind, m.text]);

describe('sensitive values', () => {
  it.each([
    ['card 4111 1111 1111 1111 here', [['card', '4111 1111 1111 1111']]],
    ['mail ada.l+x@mail.example.org now', [['email', 'ada.l+x@mail.example.org']]],
    ['ssn 123-45-6789', [['ssn', '123-45-6789']]],
    ['ssn 1123-45-6789', []],
    ['iban DE89 3704 0044 0532 0130 00', [['iban', 'DE89 3704 0044 0532 0130 00']]],
    ['call +1 (555) 123-4567', [['phone', '+1 (555) 123-4567']]],
    ['ip 192.168.1.20 up', [['ip', '192.168.1.20']]],
    ['ip 192.168.1.256', []],
    ['key sk_live_4eC39HqLyjWDarjtT1zdp7dc', [['secret', 'sk_live_4eC39HqLyjWDarjtT1zdp7dc']]],
    ['token aB3dE5gH7jK9mN1pQ3sT5vX7zA9cE1gI', [['secret', 'aB3dE5gH7jK9mN1pQ3sT5vX7zA9cE1gI']]],
    ['aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1', []],
    ['project Nightjar ships', [['custom', 'Nightjar']], ['nightjar', ' x ']],
  ] as [string, string[][], string[]?][])('%s', (text, expected, terms = []) => {
    expect(kinds(text, [...terms])).toEqual(expected);
  });

  it('finds no card where the Luhn check fails', () => {
    expect(kinds('card 4111 1111 1111 1112 here').map(([kind]) => kind)).not.toContain('card');
  });

  it('keeps the earlier, longer match where two overlap', () => {
    expect(kinds('ada@192.168.1.20.com')).toEqual([['email', 'ada@192.168.1.20.com']]);
  });

  it('masks every match', () => {
    expect(mask_sensitive_values('Mail ada@example.com or 123-45-6789.')).toBe('Mail ••• or •••.');
  });
});
