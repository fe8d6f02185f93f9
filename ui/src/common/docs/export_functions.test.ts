import { describe, expect, it } from 'vitest';
import { image_extension, image_mime, image_record } from './image_bytes';
import { base64_of, data_url, file_name_slug, guide_meta_line, item_letter, map_bounded, video_link_at } from './export_helpers';
import { inserted_screenshot_alt, screenshot_alt, spoken_text } from './alt_texts';

const bytes = (...parts: (number[] | string)[]) => new Uint8Array(parts.flatMap((p) => (typeof p === 'string' ? [...p].map((c) => c.charCodeAt(0)) : p)));
const zeros = (n: number) => new Array<number>(n).fill(0);

// Headers cut to the bytes the size rules read.
const PNG = bytes([0x89], 'PNG\r\n\x1a\n', [0, 0, 0, 13], 'IHDR', [0, 0, 2, 0x80, 0, 0, 1, 0xe0]);
const GIF = bytes('GIF89a', [0x40, 0x01, 0xf0, 0x00]);
const JPEG = bytes([0xff, 0xd8, 0xff, 0xe0, 0, 4, 0, 0, 0x00, 0xff, 0xc0, 0, 17, 8, 0x01, 0x68, 0x02, 0x80], zeros(8));
const VP8X = bytes('RIFF', zeros(4), 'WEBPVP8X', zeros(8), [0x3f, 0x01, 0x00, 0xdf, 0x00, 0x00]);
const VP8L = bytes('RIFF', zeros(4), 'WEBPVP8L', zeros(5), [0x3f, 0xc0, 0x7b, 0x01], zeros(5));
const VP8 = bytes('RIFF', zeros(4), 'WEBPVP8 ', zeros(10), [0x40, 0x41, 0xf0, 0xc0], zeros(2));

describe('pictures from their bytes', () => {
  it.each([
    ['a PNG', PNG, { mimeType: 'image/png', width: 640, height: 480 }],
    ['a GIF', GIF, { mimeType: 'image/gif', width: 320, height: 240 }],
    ['a JPEG past padding and an APP0 segment', JPEG, { mimeType: 'image/jpeg', width: 640, height: 360 }],
    ['an extended WebP', VP8X, { mimeType: 'image/webp', width: 320, height: 224 }],
    ['a lossless WebP', VP8L, { mimeType: 'image/webp', width: 64, height: 1520 }],
    ['a lossy WebP', VP8, { mimeType: 'image/webp', width: 320, height: 240 }],
  ])('reads %s', (_name, data, record) => {
    expect(image_record(data)).toMatchObject({ ...record, flattened: false });
  });

  it('refuses unknown bytes, a zero size and headers too short to read', () => {
    expect(image_record(bytes('hello world'))).toBeNull();
    expect(image_record(PNG.slice(0, 20))).toBeNull();
    expect(image_record(bytes('GIF89a', [0, 0, 5, 0]))).toBeNull();
    expect(image_mime(bytes('RIFF', zeros(4), 'WAVE'))).toBeNull();
  });

  it('takes the given type when the bytes have none it knows, and names extensions', () => {
    expect(image_record(bytes('xxxxxx', [1, 0, 1, 0]), 'image/gif')).toMatchObject({ width: 1, height: 1 });
    expect(['image/jpeg', 'image/webp', 'image/gif', 'image/png', 'image/tiff'].map(image_extension)).toEqual(['jpg', 'webp', 'gif', 'png', 'png']);
  });
});

describe('export names and lines', () => {
  it.each([
    ['**Set up** [billing](https://x.com) & Plans', 'set-up-billing-plans'],
    ['Ünïcödé', 'unicode'],
    ['!!!', 'guide'],
    ['a'.repeat(59) + ' b', 'a'.repeat(59)],
  ])('slug of %s is %s', (title, slug) => {
    expect(file_name_slug(title)).toBe(slug);
  });

  it('writes meta lines, video links at a time and lettered items', () => {
    expect(guide_meta_line(1, 2, null)).toBe('1 step · ~2 min');
    expect(guide_meta_line(3, 1, Date.UTC(2026, 0, 5))).toBe('3 steps · ~1 min · Updated 2026-01-05');
    expect(video_link_at('https://x.com/v/1?a=b', 65_900)).toBe('https://x.com/v/1?a=b&t=65');
    expect(video_link_at('https://x.com/v/1', 999)).toBe('https://x.com/v/1');
    expect(video_link_at('javascript:alert(1)', 5000)).toBeNull();
    expect([0, 1, 25, 26].map(item_letter)).toEqual(['A', 'B', 'Z', 'AA']);
  });

  it('runs at most the given number of workers and keeps the input order', async () => {
    let running = 0;
    let most = 0;
    const results = await map_bounded([30, 10, 20, 5, 1], 2, async (delay, index) => {
      running += 1;
      most = Math.max(most, running);
      await new Promise((resolve) => setTimeout(resolve, delay));
      running -= 1;
      return index;
    });
    expect(results).toEqual([0, 1, 2, 3, 4]);
    expect(most).toBe(2);
  });

  it('writes base64 in pieces that join to the whole', () => {
    const big = new Uint8Array(200_000).map((_, i) => i % 251);
    expect(base64_of(big)).toBe(Buffer.from(big).toString('base64'));
    expect(data_url('image/png', bytes('hi'))).toBe('data:image/png;base64,aGk=');
  });
});

describe('alternative texts', () => {
  it.each([
    [{ label: { text: 'Save', role: 'button' as const }, screen: 'Editor' }, 'Editor with the Save button highlighted.'],
    [{ label: { text: 'Name', role: 'textbox' as const } }, 'Screen with the Name field highlighted.'],
    [{ label: { text: 'Logo', role: 'image' as const }, screen: 'a1b2c3d4e5f6a7b8' }, 'Screen with Logo highlighted.'],
    [{ stepNumber: 2, stepText: 'Open [the **menu**](https://x.com).' }, 'Screen at step 2: Open the menu.'],
    [{ screen: 'Billing' }, 'Billing.'],
    [{}, 'Screenshot of the product.'],
  ])('%o reads %s', (facts, alt) => {
    expect(screenshot_alt(facts)).toBe(alt);
  });

  it('names an inserted screenshot by its tallest readable line, else its time', () => {
    const lines = [
      { text: 'OK', y: 0, height: 90 },
      { text: '12345', y: 0, height: 80 },
      { text: 'Team  settings', y: 50, height: 30 },
      { text: 'Members', y: 10, height: 30 },
    ];
    expect(inserted_screenshot_alt(lines, 5000)).toBe('Screen showing Members.');
    expect(inserted_screenshot_alt([], 125_400)).toBe('Screenshot of the product at 2:05 in the recording.');
    expect(inserted_screenshot_alt([], null)).toBe('Screenshot of the product.');
    expect(spoken_text('`code` and *em*')).toBe('code and em');
  });
});
