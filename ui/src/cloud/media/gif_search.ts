/** Where GIF search asks and which hosts its pictures and pages may come from. */
export interface GiphyConfig {
  readonly apiUrl: string;
  readonly mediaHosts: readonly string[];
  readonly siteHosts: readonly string[];
}

export interface GifResult {
  readonly id: string;
  readonly title: string;
  readonly gifUrl: string;
  readonly previewUrl: string;
  readonly width: number;
  readonly height: number;
  readonly pageUrl: string | null;
}

export interface GifPage {
  readonly gifs: readonly GifResult[];
  readonly total: number;
}

export const GIF_PAGE_SIZE = 24;
export const LAST_GIF_OFFSET = 480;
const LONGEST_QUERY = 50;
const LONGEST_ADDRESS = 2048;

/** Control characters as spaces, trimmed, white space collapsed, at most 50 characters. */
export function clean_gif_query(text: string): string {
  return text
    .replace(/[\u0000-\u001f\u007f]/g, ' ')
    .trim()
    .replace(/\s+/g, ' ')
    .slice(0, LONGEST_QUERY);
}

const held = (value: number, low: number, high: number) => Math.min(Math.max(Math.round(value), low), high);

/** The search address for a query (trending when it is empty) at an offset. */
export function gif_request_url(config: GiphyConfig, apiKey: string, query: string, offset: number, limit: number = GIF_PAGE_SIZE): string {
  const cleaned = clean_gif_query(query);
  const base = config.apiUrl.replace(/\/+$/, '');
  const url = new URL(cleaned === '' ? `${base}/v1/gifs/trending` : `${base}/v1/gifs/search`);
  url.searchParams.set('api_key', apiKey);
  if (cleaned !== '') url.searchParams.set('q', cleaned);
  url.searchParams.set('limit', String(held(limit, 1, 50)));
  url.searchParams.set('offset', String(held(offset, 0, LAST_GIF_OFFSET)));
  url.searchParams.set('rating', 'pg');
  url.searchParams.set('bundle', 'messaging_non_clips');
  return url.href;
}

/** An https address on one of the hosts, without user, password or port, at most 2,048 characters. */
function https_on(value: unknown, hosts: readonly string[]): string | null {
  if (typeof value !== 'string' || value.length > LONGEST_ADDRESS || !URL.canParse(value)) return null;
  const url = new URL(value);
  const clean = url.protocol === 'https:' && url.username === '' && url.password === '' && url.port === '';
  return clean && hosts.includes(url.hostname.toLowerCase()) ? url.href : null;
}

function record(value: unknown): Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
}

function positive_number(value: unknown): number {
  const number = typeof value === 'string' ? Number(value) : value;
  return typeof number === 'number' && Number.isFinite(number) && number > 0 ? number : 0;
}

/** One result of GIPHY's answer, or null when any of its addresses or sizes cannot be trusted. */
export function read_gif_result(entry: unknown, config: GiphyConfig): GifResult | null {
  const gif = record(entry);
  const images = record(gif.images);
  const original = record(images.original);
  const preview = record(images.fixed_width_downsampled ?? images.fixed_width ?? images.preview_gif);
  const id = typeof gif.id === 'string' && /^[A-Za-z0-9]{3,64}$/.test(gif.id) ? gif.id : null;
  const gifUrl = https_on(original.url, config.mediaHosts);
  const previewUrl = https_on(preview.url, config.mediaHosts);
  const width = positive_number(original.width);
  const height = positive_number(original.height);
  if (id === null || gifUrl === null || previewUrl === null || width === 0 || height === 0) return null;
  const title = typeof gif.title === 'string' && gif.title.trim() !== '' ? gif.title.trim() : 'GIPHY GIF';
  return { id, title, gifUrl, previewUrl, width, height, pageUrl: https_on(gif.url, config.siteHosts) };
}

/** The usable results of GIPHY's answer with the total it reports. */
export function read_gif_page(body: unknown, config: GiphyConfig): GifPage {
  const answer = record(body);
  const gifs = (Array.isArray(answer.data) ? answer.data : []).map((entry) => read_gif_result(entry, config)).filter((gif) => gif !== null);
  return { gifs, total: positive_number(record(answer.pagination).total_count) };
}

/** Whether "Next" leads anywhere: the next page starts before the total and no later than offset 480. */
export function has_next_gif_page(offset: number, total: number): boolean {
  const next = offset + GIF_PAGE_SIZE;
  return next < total && next <= LAST_GIF_OFFSET;
}

/** The sentence for a refused search, by GIPHY's status. */
export function gif_error_text(status: number): string {
  if (status === 429) return "GIPHY's request limit was reached. Try again later.";
  if (status === 401 || status === 403) return "GIPHY didn't accept the site's API key. An admin can check it in Admin settings → GIPHY.";
  if (status === 404) return "That GIF isn't on GIPHY any more.";
  return "GIPHY couldn't be reached. Try again.";
}

export const NO_GIFS = 'No GIFs found. Try another search.';

export type GifFetch = (url: string, init: RequestInit) => Promise<Pick<Response, 'ok' | 'status' | 'json'>>;

/** One page of GIPHY's answer, or the sentence that says why there is none. Asks without caching or a referrer. */
export async function search_gifs(fetch: GifFetch, config: GiphyConfig, apiKey: string, query: string, offset: number): Promise<GifPage | { readonly error: string }> {
  try {
    const response = await fetch(gif_request_url(config, apiKey, query, offset), { cache: 'no-store', referrerPolicy: 'no-referrer', credentials: 'omit' });
    if (!response.ok) return { error: gif_error_text(response.status) };
    const page = read_gif_page(await response.json(), config);
    return page.gifs.length === 0 ? { error: NO_GIFS } : page;
  } catch {
    return { error: gif_error_text(0) };
  }
}
