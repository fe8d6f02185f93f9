import { describe, expect, it } from 'vitest';
import { clean_gif_query, gif_request_url, has_next_gif_page, read_gif_page, read_gif_result, search_gifs } from './gif_search';

const CONFIG = { apiUrl: 'http://127.0.0.1:9/giphy/', mediaHosts: ['media.giphy.test'], siteHosts: ['giphy.test'] };

const gif = (patch: Record<string, unknown> = {}, original: Record<string, unknown> = {}) => ({
  id: 'abc123',
  title: 'Dancing cat',
  url: 'https://giphy.test/gifs/abc123',
  images: {
    original: { url: 'https://media.giphy.test/abc123/giphy.gif', width: '480', height: '270', ...original },
    fixed_width: { url: 'https://media.giphy.test/abc123/200w.gif' },
  },
  ...patch,
});

describe('GIF search', () => {
  it('asks trending for an empty query and search otherwise, with bounded paging', () => {
    const trending = new URL(gif_request_url(CONFIG, 'KEY', ' \u0007  ', -5));
    expect(trending.pathname).toBe('/giphy/v1/gifs/trending');
    expect([...trending.searchParams]).toEqual([['api_key', 'KEY'], ['limit', '24'], ['offset', '0'], ['rating', 'pg'], ['bundle', 'messaging_non_clips']]);
    const search = new URL(gif_request_url(CONFIG, 'KEY', '  happy \n  dance ', 999, 80));
    expect(search.pathname).toBe('/giphy/v1/gifs/search');
    expect([search.searchParams.get('q'), search.searchParams.get('offset'), search.searchParams.get('limit')]).toEqual(['happy dance', '480', '50']);
    expect(clean_gif_query('x'.repeat(60))).toHaveLength(50);
  });

  it.each([
    ['a short id', gif({ id: 'ab' })],
    ['an id with other characters', gif({ id: 'abc-123' })],
    ['a picture off the media hosts', gif({}, { url: 'https://evil.test/abc123/giphy.gif' })],
    ['a plain http picture', gif({}, { url: 'http://media.giphy.test/abc123/giphy.gif' })],
    ['a picture with a port', gif({}, { url: 'https://media.giphy.test:8443/a.gif' })],
    ['a picture with a user', gif({}, { url: 'https://me@media.giphy.test/a.gif' })],
    ['a too long address', gif({}, { url: `https://media.giphy.test/${'a'.repeat(2040)}` })],
    ['no width', gif({}, { width: '0' })],
    ['a height that is no number', gif({}, { height: 'tall' })],
    ['no preview', { ...gif(), images: { original: gif().images.original } }],
  ])('drops a result with %s', (_case, entry) => {
    expect(read_gif_result(entry, CONFIG)).toBeNull();
  });

  it('keeps a well-formed result, defaulting the title and dropping a page off GIPHY\'s site', () => {
    expect(read_gif_result(gif({ title: ' ', url: 'https://elsewhere.test/x' }), CONFIG)).toEqual({
      id: 'abc123',
      title: 'GIPHY GIF',
      gifUrl: 'https://media.giphy.test/abc123/giphy.gif',
      previewUrl: 'https://media.giphy.test/abc123/200w.gif',
      width: 480,
      height: 270,
      pageUrl: null,
    });
    expect(read_gif_page({ data: [gif(), gif({ id: 'x' })], pagination: { total_count: 75 } }, CONFIG)).toMatchObject({ total: 75, gifs: [{ pageUrl: 'https://giphy.test/gifs/abc123' }] });
  });

  it.each([
    [0, 75, true],
    [48, 75, true],
    [72, 75, false],
    [456, 10_000, true],
    [480, 10_000, false],
  ])('from offset %i of %i has a next page: %s', (offset, total, next) => {
    expect(has_next_gif_page(offset, total)).toBe(next);
  });

  it.each([
    [429, "GIPHY's request limit was reached. Try again later."],
    [401, "GIPHY didn't accept the site's API key. An admin can check it in Admin settings → GIPHY."],
    [403, "GIPHY didn't accept the site's API key. An admin can check it in Admin settings → GIPHY."],
    [404, "That GIF isn't on GIPHY any more."],
    [500, "GIPHY couldn't be reached. Try again."],
  ])('says what status %i means', async (status, error) => {
    const asked: RequestInit[] = [];
    const answer = await search_gifs(async (_url, init) => (asked.push(init), { ok: false, status, json: async () => ({}) }), CONFIG, 'K', 'cat', 0);
    expect(answer).toEqual({ error });
    expect(asked).toEqual([{ cache: 'no-store', referrerPolicy: 'no-referrer', credentials: 'omit' }]);
  });

  it('says so when nothing usable came back or GIPHY could not be reached', async () => {
    expect(await search_gifs(async () => ({ ok: true, status: 200, json: async () => ({ data: [gif({ id: '!' })] }) }), CONFIG, 'K', 'cat', 0)).toEqual({ error: 'No GIFs found. Try another search.' });
    expect(await search_gifs(() => Promise.reject(new TypeError('Failed to fetch')), CONFIG, 'K', 'cat', 0)).toEqual({ error: "GIPHY couldn't be reached. Try again." });
  });
});
