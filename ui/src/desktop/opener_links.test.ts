import { describe, expect, it } from 'vitest';
import { is_external_link_click, type LinkClick } from './opener_links';

const PLAIN: LinkClick = {
  button: 0,
  ctrlKey: false,
  shiftKey: false,
  metaKey: false,
  altKey: false,
  defaultPrevented: false,
  target: '_blank',
  href: 'https://vantorix.com/help',
};

describe('the opener page script', () => {
  it.each([
    ['a _blank https link', {}, true],
    ['a _blank mailto link', { href: 'mailto:help@vantorix.com' }, true],
    ['a _blank tel link', { href: 'tel:+441234' }, true],
    ['a _blank http link', { href: 'http://example.com/' }, true],
    ['a link of this window with Ctrl held', { target: '', ctrlKey: true }, true],
    ['a link of this window with Shift held', { target: '', shiftKey: true }, true],
    ['a link of this window', { target: '' }, false],
    ['a link to another frame', { target: 'other' }, false],
    ['with Command held', { metaKey: true }, false],
    ['with Alt held', { altKey: true }, false],
    ['the middle button', { button: 1 }, false],
    ['a click the page handled', { defaultPrevented: true }, false],
    ['an ftp link', { href: 'ftp://example.com/file' }, false],
    ['a file link', { href: 'file:///etc/passwd' }, false],
    ['a javascript link', { href: 'javascript:alert(1)' }, false],
    ['an address that does not parse', { href: 'http://' }, false],
  ] as const)('%s: %s', (_name, change, expected) => {
    expect(is_external_link_click({ ...PLAIN, ...change })).toBe(expected);
  });
});
