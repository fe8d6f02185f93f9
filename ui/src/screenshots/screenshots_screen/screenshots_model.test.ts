import { describe, expect, it } from 'vitest';
import {
  type CloudScreenshot,
  filter_screenshots,
  footer_text,
  item_share_link,
  type LocalScreenshot,
  link_usable,
  merge_screenshots,
  picture_url,
  screenshot_age,
  share_token,
} from './screenshots_model';

const TOKEN = 'a'.repeat(24);
const local = (title: string, createdAt: number, shareUrl: string | null = null): LocalScreenshot => ({
  path: `/s/${title}.png`,
  fileName: `${title}.png`,
  title,
  width: 800,
  height: 600,
  sizeBytes: 1234,
  createdAt,
  edited: false,
  shareUrl,
});
const cloud = (id: string, token: string, createdAt: number, shared = true): CloudScreenshot => ({
  _id: id,
  title: `cloud ${id}`,
  createdAt,
  shareToken: token,
  shared,
  url: `https://cdn.example/${id}.png`,
});
const NOW = 10 * 86_400_000;

describe('share_token', () => {
  it.each([
    [`https://v.example/s/${TOKEN}`, TOKEN],
    [`https://v.example/s/${'AB'.repeat(12)}/`, 'ab'.repeat(12)],
    [`https://v.example/s/${'a'.repeat(23)}`, null],
    [`https://v.example/s/${'a'.repeat(65)}`, null],
    [`https://v.example/s/${TOKEN}//`, null],
    [`https://v.example/s/${'g'.repeat(24)}`, null],
    [null, null],
  ])('%s has token %s', (url, expected) => {
    expect(share_token(url)).toBe(expected);
  });
});

describe('merge_screenshots', () => {
  it('pairs a local screenshot with its upload by token and keeps the rest apart, newest first', () => {
    const items = merge_screenshots(
      [local('paired', 5, `https://v.example/s/${TOKEN.toUpperCase()}`), local('alone', 1)],
      [cloud('c1', TOKEN, 4), cloud('c2', 'b'.repeat(24), 3)],
    );
    expect(items.map((i) => i.key)).toEqual(['local:/s/paired.png', 'cloud:c2', 'local:/s/alone.png']);
    expect(items[0]!.cloud?._id).toBe('c1');
    expect(footer_text(items[0]!, NOW)).toBe('On this computer · On Vantorix · 9d ago');
  });

  it('marks a link gone only once the cloud list is known', () => {
    const shot = local('gone', 5, `https://v.example/s/${TOKEN}`);
    const known = merge_screenshots([shot], [])[0]!;
    expect(known.linkGone).toBe(true);
    expect(item_share_link(known, 'https://v.example')).toBeNull();
    expect(footer_text(known, NOW)).toBe('On this computer · 9d ago');
    const loading = merge_screenshots([shot], undefined)[0]!;
    expect(loading.linkGone).toBe(false);
    expect(footer_text(loading, NOW)).toBe('On this computer · Uploaded · 9d ago');
    expect(link_usable(loading, null)).toBe(true);
  });

  it('builds share pages from the web address and respects a link turned off', () => {
    const [item] = merge_screenshots([], [cloud('c1', TOKEN, 1, false)]);
    expect(item_share_link(item!, 'https://v.example//')).toBe(`https://v.example/s/${TOKEN}`);
    expect(link_usable(item!, 'https://v.example')).toBe(false);
    expect(picture_url(item!, () => null)).toBe('https://cdn.example/c1.png');
    expect(picture_url(merge_screenshots([local('x', 1)], [])[0]!, (p) => `http://files${p}`)).toBe('http://files/s/x.png?v=1234-0');
  });
});

describe('filter_screenshots', () => {
  const items = merge_screenshots([local('Login Page', 2)], [cloud('c1', TOKEN, 1)]);
  it.each([
    ['all', '', 2],
    ['local', '', 1],
    ['cloud', '', 1],
    ['all', '  login ', 1],
    ['cloud', 'login', 0],
  ] as const)('place %s, search "%s" passes %i', (place, search, count) => {
    expect(filter_screenshots(items, place, search)).toHaveLength(count);
  });
});

describe('texts', () => {
  it.each([
    [NOW - 30_000, 'just now'],
    [NOW - 5 * 60_000, '5m ago'],
    [NOW - 3 * 3_600_000, '3h ago'],
    [NOW - 2 * 86_400_000, '2d ago'],
  ])('age of %i is %s', (then, expected) => {
    expect(screenshot_age(then, NOW)).toBe(expected);
  });

});
