import { describe, expect, it } from 'vitest';
import { decode_gif_bytes } from './gif_decoder';
import { decode_lzw } from './gif_lzw';
import { build_gif, encode_lzw, type Rgb } from './testing/gif_builder';

const RED: Rgb = [255, 0, 0];
const GREEN: Rgb = [0, 255, 0];
const BLUE: Rgb = [0, 0, 255];
const WHITE: Rgb = [255, 255, 255];
const PALETTE = [RED, GREEN, BLUE, WHITE];

const pixel = (frame: { pixels: Uint8ClampedArray }, width: number, x: number, y: number) => Array.from(frame.pixels.subarray((y * width + x) * 4, (y * width + x) * 4 + 4));
const filled = (width: number, height: number, index: number) => new Array<number>(width * height).fill(index);
const message = (bytes: Uint8Array) => {
  try {
    decode_gif_bytes(bytes);
    return 'decoded';
  } catch (error) {
    return `${(error as Error).name}: ${(error as Error).message}`;
  }
};

describe('LZW', () => {
  it.each([
    ['a long run that fills the table and clears it', Array.from({ length: 20_000 }, (_, i) => (i % 7 === 0 ? 1 : 0)), 2],
    ['noise over 256 colours', Array.from({ length: 5000 }, (_, i) => (i * 7919) % 256), 8],
    ['a repeat of the last entry at once (the K-w-K-w-K case)', [0, 0, 0, 0, 0, 0, 0], 2],
  ] as const)('decodes %s', (_name, indices, minimum) => {
    const { indices: decoded, decoded: count } = decode_lzw(Uint8Array.from(encode_lzw(indices, minimum)), minimum, indices.length);
    expect(count).toBe(indices.length);
    expect(Array.from(decoded)).toEqual(indices);
  });

  it('stops at the number of pixels even when the data goes on', () => {
    const { decoded } = decode_lzw(Uint8Array.from(encode_lzw([1, 2, 3, 1, 2, 3], 2)), 2, 4);
    expect(decoded).toBe(4);
  });
});

describe('decode_gif_bytes', () => {
  it.each([
    [0, 100],
    [1, 100],
    [2, 20],
    [7, 70],
  ])('plays a delay of %i hundredths for %i ms', (delay, ms) => {
    const gif = decode_gif_bytes(build_gif({ width: 1, height: 1, palette: PALETTE, frames: [{ width: 1, height: 1, indices: [0], delay }, { width: 1, height: 1, indices: [1], delay: 2 }] }));
    expect(gif.frames.map((frame) => [frame.timestampMs, frame.durationMs])).toEqual([[0, ms], [ms, 20]]);
    expect(gif.durationMs).toBe(ms + 20);
  });

  it('composites frames: transparency keeps what was there, disposal 2 clears, disposal 3 restores', () => {
    const gif = decode_gif_bytes(
      build_gif({
        width: 2,
        height: 1,
        palette: PALETTE,
        frames: [
          { width: 2, height: 1, indices: [0, 0] },
          { width: 2, height: 1, indices: [3, 1], transparent: 3, disposal: 3 },
          { left: 1, width: 1, height: 1, indices: [2], disposal: 2 },
          { width: 1, height: 1, indices: [1] },
        ],
      }),
    );
    const at = (frame: number, x: number) => pixel(gif.frames[frame]!, 2, x, 0);
    expect([at(0, 0), at(0, 1)]).toEqual([[255, 0, 0, 255], [255, 0, 0, 255]]);
    expect([at(1, 0), at(1, 1)]).toEqual([[255, 0, 0, 255], [0, 255, 0, 255]]);
    // Frame 1 was restored (disposal 3): frame 2 draws blue on red.
    expect(at(2, 1)).toEqual([0, 0, 255, 255]);
    // Frame 2 was cleared to transparent (disposal 2).
    expect([at(3, 0), at(3, 1)]).toEqual([[0, 255, 0, 255], [0, 0, 0, 0]]);
  });

  it('puts the rows of an interlaced frame back in order, and uses a local colour table', () => {
    const height = 11;
    const indices = Array.from({ length: height }, (_, row) => row % 4);
    const gif = decode_gif_bytes(build_gif({ width: 1, height, palette: [WHITE, WHITE, WHITE, WHITE], frames: [{ width: 1, height, indices, interlaced: true, palette: PALETTE }] }));
    const rows = Array.from({ length: height }, (_, y) => pixel(gif.frames[0]!, 1, 0, y).slice(0, 3));
    expect(rows).toEqual(indices.map((index) => [...PALETTE[index]!]));
  });

  it('leaves out frames past the 600th and past the pixel limit', () => {
    const many = build_gif({ width: 1, height: 1, palette: PALETTE, frames: Array.from({ length: 601 }, (_, i) => ({ width: 1, height: 1, indices: [i % 4] })) });
    expect(decode_gif_bytes(many).frames).toHaveLength(600);
    const big = build_gif({ width: 100, height: 50, palette: PALETTE, frames: Array.from({ length: 3 }, () => ({ width: 100, height: 50, indices: filled(100, 50, 1) })) });
    expect(decode_gif_bytes(big, { maxPixels: 10_000 }).frames).toHaveLength(2);
  });

  it.each([
    ['a short file', Uint8Array.from([0x47, 0x49, 0x46]), "GifDecodeError: That file isn't a GIF."],
    ['another format', Uint8Array.from([...'\x89PNG\r\n\x1a\n'].map((c) => c.charCodeAt(0)).concat(new Array(20).fill(0))), "GifDecodeError: That file isn't a GIF."],
    ['no size', build_gif({ width: 0, height: 5, palette: PALETTE, frames: [] }), 'GifDecodeError: The GIF has no size.'],
    ['no frames', build_gif({ width: 2, height: 2, palette: PALETTE, frames: [] }), 'GifDecodeError: The GIF has no frames.'],
    ['a code size of 1', build_gif({ width: 1, height: 1, palette: PALETTE, frames: [{ width: 1, height: 1, indices: [0], minimumCodeSize: 1 }] }), "GifDecodeError: The GIF's image data is damaged."],
    ['a code size of 12', build_gif({ width: 1, height: 1, palette: PALETTE, frames: [{ width: 1, height: 1, indices: [0], minimumCodeSize: 12 }] }), "GifDecodeError: The GIF's image data is damaged."],
  ] as const)('refuses %s', (_name, bytes, expected) => {
    expect(message(bytes)).toBe(expected);
  });

  it('refuses an unknown block, a file cut short and a code the table does not have yet', () => {
    const good = build_gif({ width: 2, height: 2, palette: PALETTE, frames: [{ width: 2, height: 2, indices: [0, 1, 2, 3] }] });
    const unknown = Uint8Array.from([...good.slice(0, -1), 0x99, 0x3b]);
    expect(message(unknown)).toBe("GifDecodeError: The GIF's data is damaged.");
    expect(message(good.slice(0, good.length - 6))).toBe("GifDecodeError: The GIF's data is damaged.");
    // Header, no table, one image of 2 × 1 whose second code (7) is beyond the next free entry (6).
    const header = [...'GIF89a'].map((c) => c.charCodeAt(0));
    const codes = [4, 1, 7, 5];
    let packed = 0;
    codes.forEach((code, index) => (packed |= code << (index * 3)));
    const data = [packed & 0xff, (packed >> 8) & 0xff];
    const damaged = Uint8Array.from([...header, 2, 0, 1, 0, 0, 0, 0, 0x2c, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, data.length, ...data, 0, 0x3b]);
    expect(message(damaged)).toBe("GifDecodeError: The GIF's image data is damaged.");
  });
});
