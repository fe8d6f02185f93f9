// Small pieces that article and guide exports share: file names, meta lines, video links at a
// time, tone labels, lettered items, bounded concurrency and base64.
import { spoken_text } from './alt_texts';

const SLUG_LIMIT = 60;

/** A title as a file-name slug: plain ASCII words joined by "-", at most 60 characters; the fallback when nothing is left. */
export function file_name_slug(title: string, fallback = 'guide'): string {
  const slug = spoken_text(title)
    .normalize('NFKD')
    .replace(/\p{M}/gu, '')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, SLUG_LIMIT)
    .replace(/-+$/g, '');
  return slug === '' ? fallback : slug;
}

/** A number of an export file name: a leading zero below 10. */
export const two_digits = (n: number): string => String(n).padStart(2, '0');

/** "{n} steps · ~{m} min · Updated YYYY-MM-DD". */
export function guide_meta_line(steps: number, minutes: number, updatedAt: number | null): string {
  const parts = [steps === 1 ? '1 step' : `${steps} steps`, `~${minutes} min`];
  if (updatedAt !== null) parts.push(`Updated ${new Date(updatedAt).toISOString().slice(0, 10)}`);
  return parts.join(' · ');
}

/** An http(s) video address that starts at a time (`t` in whole seconds, only above 0); null for anything else. */
export function video_link_at(address: string, timeMs: number): string | null {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return null;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return null;
  const seconds = Math.floor(timeMs / 1000);
  if (seconds > 0) url.searchParams.set('t', String(seconds));
  return url.href;
}

export const CALLOUT_TONE_LABELS = { tip: 'Tip', note: 'Note', warning: 'Warning', danger: 'Important', success: 'Success' } as const;

/** "A", "B", … counted from 0. */
export function item_letter(index: number): string {
  let n = index;
  let letters = '';
  do {
    letters = String.fromCharCode(65 + (n % 26)) + letters;
    n = Math.floor(n / 26) - 1;
  } while (n >= 0);
  return letters;
}

/** `work` over every item with at most `workers` running at once; results in input order. */
export async function map_bounded<T, R>(items: readonly T[], workers: number, work: (item: T, index: number) => Promise<R>): Promise<R[]> {
  const results = new Array<R>(items.length);
  let next = 0;
  const run = async () => {
    while (next < items.length) {
      const index = next;
      next += 1;
      results[index] = await work(items[index] as T, index);
    }
  };
  await Promise.all(Array.from({ length: Math.max(1, Math.min(workers, items.length)) }, run));
  return results;
}

const BASE64_PIECE = 49_152; // bytes per piece: 65,536 characters of base64

/** Standard base64 with "=" padding, built in pieces so large pictures do not overflow the call stack. */
export function base64_of(bytes: Uint8Array): string {
  const pieces: string[] = [];
  for (let at = 0; at < bytes.length; at += BASE64_PIECE) {
    pieces.push(btoa(String.fromCharCode(...bytes.subarray(at, at + BASE64_PIECE))));
  }
  return pieces.join('');
}

export const data_url = (mime: string, bytes: Uint8Array): string => `data:${mime};base64,${base64_of(bytes)}`;
