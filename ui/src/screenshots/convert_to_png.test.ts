import { describe, expect, it } from 'vitest';
import { convert_to_png, NOT_CONVERTED, type PngEncoder } from './convert_to_png';

const PNG = new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10, 1, 2]);
const JPEG = new Uint8Array([0xff, 0xd8, 0xff, 0xe0, 0, 16]);

describe('convert_to_png', () => {
  it('passes PNG bytes through unchanged without decoding them', async () => {
    const encode: PngEncoder = () => Promise.reject(new Error('must not decode'));
    const blob = await convert_to_png(PNG, encode);
    expect(blob.type).toBe('image/png');
    expect(new Uint8Array(await blob.arrayBuffer())).toEqual(PNG);
  });

  it('converts other images through the encoder', async () => {
    const converted = new Blob([PNG], { type: 'image/png' });
    const seen: Uint8Array[] = [];
    expect(await convert_to_png(JPEG, async (bytes) => (seen.push(bytes), converted))).toBe(converted);
    expect(seen).toEqual([JPEG]);
  });

  it.each<[string, PngEncoder]>([
    ['gives nothing', async () => null],
    ['gives an empty blob', async () => new Blob([])],
    ['cannot decode the bytes', () => Promise.reject(new DOMException('The source image could not be decoded.'))],
  ])('fails with the sentence when the encoder %s', async (_, encode) => {
    await expect(convert_to_png(JPEG, encode)).rejects.toThrow(NOT_CONVERTED);
  });

  it('does not take three signature bytes for a PNG', async () => {
    await expect(convert_to_png(new Uint8Array([137, 80, 78]), async () => null)).rejects.toThrow(NOT_CONVERTED);
  });
});
