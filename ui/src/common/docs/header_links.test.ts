import { describe, expect, it } from 'vitest';
import { check_header_link, check_header_links, TOO_MANY_LINKS } from './header_links';

describe('header links', () => {
  it.each([
    ['docs.example.com:8443/help?x=1', 'https://docs.example.com:8443/help?x=1'],
    ['HTTPS://Example.com', 'https://example.com/'],
    ['mailto:help@example.com,sales@example.org?subject=Hi', 'mailto:help@example.com,sales@example.org?subject=Hi'],
    ['[::1]:8443/x', 'https://[::1]:8443/x'],
  ])('accepts %s as %s', (url, normalised) => {
    expect(check_header_link({ label: ' Help\u0007 me ', url })).toEqual({ ok: true, link: { label: 'Help me', url: normalised } });
  });

  it.each([
    ['', 'https://a.com', 'label-empty'],
    ['x'.repeat(41), 'https://a.com', 'label-long'],
    ['L', '  ', 'url-empty'],
    ['L', `https://a.com/${'x'.repeat(2048)}`, 'url-long'],
    ['L', 'ftp://files.example.com', 'url-scheme'],
    ['L', 'http://example.com', 'url-scheme'],
    ['L', 'javascript:alert(1)', 'url-scheme'],
    ['L', 'localhost:3000', 'url-scheme'],
    ['L', 'https://exa mple.com', 'url-invalid'],
    ['L', 'https://example.com/\u200b', 'url-invalid'],
    ['L', '/relative/path', 'url-invalid'],
    ['L', '.hidden.com', 'url-invalid'],
    ['L', 'https://user:pw@example.com', 'url-invalid'],
    ['L', 'https://intranet/', 'url-invalid'],
    ['L', 'https://example.com./', 'url-invalid'],
    ['L', 'mailto:not-an-address', 'url-invalid'],
    ['L', 'mailto:a@b.com;c@d.com', 'url-invalid'],
    ['L', 'mailto:%ZZ@b.com', 'url-invalid'],
  ])('refuses %s → %s as %s', (label, url, problem) => {
    expect(check_header_link({ label, url })).toEqual({ ok: false, problem });
  });

  it('names the first failing link by its place and refuses more than five', () => {
    const good = { label: 'Home', url: 'example.com' };
    expect(check_header_links([good, { label: 'Files', url: 'ftp://x.com' }, { label: '', url: '' }])).toEqual({ ok: false, message: 'Link 2: Use an https:// or mailto: link.' });
    expect(check_header_links(Array.from({ length: 6 }, () => good))).toEqual({ ok: false, message: TOO_MANY_LINKS });
    expect(check_header_links([good])).toEqual({ ok: true, links: [{ label: 'Home', url: 'https://example.com/' }] });
  });
});
