import { describe, expect, it } from 'vitest';
import { read_sites_reply } from './capture_sites_model';
import { check_developer_email, check_state, developer_instructions, first_exact_origin, snippet_tag, test_link_args } from './setup_model';

const site = (fields: Record<string, unknown> = {}) =>
  read_sites_reply({ sites: [{ _id: 's1', name: 'Shop', allowedOrigins: ['https://*.shop.test', 'https://shop.test'], publicKey: 'pk_1', ...fields }] })!.sites[0]!;

describe('the capture-site setup', () => {
  it.each([
    ['dev@example.com', 'dev@example.com'],
    ['  o\'brien+ci@mail.example.co.uk ', "o'brien+ci@mail.example.co.uk"],
    ['a@b.c', null],
    ['a@b', null],
    ['.a@b.com', null],
    ['a..b@b.com', null],
    ['a@-b.com', null],
    ['a b@c.com', null],
    ['a@b.com, c@d.com', null],
    ['<a@b.com>', null],
    [`${'x'.repeat(65)}@b.com`, null],
    ['a@b.c0m', null],
  ])('e-mail %j reads as %j', (input, expected) => {
    expect(check_developer_email(input)).toBe(expected);
  });

  it('writes the snippet and instructions with the public origin and the key', () => {
    expect(snippet_tag('https://app.test/', 'pk_1')).toBe('<script src="https://app.test/capture.js" data-key="pk_1" defer></script>');
    const text = developer_instructions(site(), 'https://app.test', 'Vantorix');
    expect(text.split('\n')[0]).toBe('Please add Vantorix bug capture to Shop.');
    expect(text).toContain('It must run on: https://*.shop.test, https://shop.test');
    expect(text).toContain('Content-Security-Policy: script-src https://app.test; connect-src https://app.test');
    expect(text.split('\n').at(-1)).toBe('The key (pk_1) is publishable: it only works on the addresses above.');
  });

  it.each([
    ['before any check', {}, null, 10_000, { kind: 'idle' }],
    ['a hello after the start', { helloAt: 5_000, lastSeenOrigin: 'https://shop.test' }, 1_000, 6_000, { kind: 'connected', origin: 'https://shop.test' }],
    ['a hello from before the start', { helloAt: 500 }, 1_000, 11_000, { kind: 'waiting', seconds: 50 }],
    ['a mismatch', { mismatchAt: 2_000, mismatchOrigin: 'https://www.shop.test' }, 1_000, 3_000, { kind: 'wrong-origin', origin: 'https://www.shop.test' }],
    ['a minute of nothing', {}, 1_000, 61_000, { kind: 'not-seen' }],
    ['a late hello', { helloAt: 70_000 }, 1_000, 71_000, { kind: 'connected', origin: 'https://shop.test' }],
  ])('stands %s', (_name, seen, startedAt, now, state) => {
    expect(check_state(site(seen), startedAt, now)).toEqual(state);
  });

  it('opens and tests only an exact origin', () => {
    expect(first_exact_origin(site())).toBe('https://shop.test');
    expect(first_exact_origin(site({ allowedOrigins: ['https://*.shop.test'] }))).toBeNull();
    expect(test_link_args(site(), 0)).toEqual({ name: 'Test report: Shop', bugReport: {}, maxUses: 5, expiresAt: 604_800_000, startUrl: 'https://shop.test/' });
    expect(test_link_args(site({ name: 'x'.repeat(130), allowedOrigins: ['https://*.a.test'] }), 0)).not.toHaveProperty('startUrl');
  });
});
