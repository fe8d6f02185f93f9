import { GIF_IMAGE_DAMAGED, GifDecodeError } from './gif_errors';

const MAX_CODES = 4096;
const MAX_CODE_BITS = 12;

/**
 * The colour indices of one GIF image: LZW codes of growing width (up to 12 bits) read from the
 * image's data, at most `count` indices. Data that ends early leaves the rest of the indices 0.
 */
export function decode_lzw(data: Uint8Array, minimum_code_size: number, count: number): { indices: Uint8Array; decoded: number } {
  const indices = new Uint8Array(count);
  const prefix = new Uint16Array(MAX_CODES);
  const suffix = new Uint8Array(MAX_CODES);
  const stack = new Uint8Array(MAX_CODES + 1);
  const clear = 1 << minimum_code_size;
  const end = clear + 1;
  for (let code = 0; code < clear; code += 1) suffix[code] = code;
  let codeSize = minimum_code_size + 1;
  let available = clear + 2;
  let previous = -1;
  let first = 0;
  let written = 0;
  let bits = 0;
  let buffer = 0;
  let position = 0;

  while (written < count) {
    while (bits < codeSize && position < data.length) {
      buffer |= data[position]! << bits;
      bits += 8;
      position += 1;
    }
    if (bits < codeSize) break;
    let code = buffer & ((1 << codeSize) - 1);
    buffer >>>= codeSize;
    bits -= codeSize;

    if (code === clear) {
      codeSize = minimum_code_size + 1;
      available = clear + 2;
      previous = -1;
      continue;
    }
    if (code === end) break;
    if (previous === -1) {
      if (code >= clear) throw new GifDecodeError(GIF_IMAGE_DAMAGED);
      indices[written++] = code;
      previous = code;
      first = code;
      continue;
    }
    const incoming = code;
    let depth = 0;
    if (code === available) {
      stack[depth++] = first;
      code = previous;
    } else if (code > available) {
      throw new GifDecodeError(GIF_IMAGE_DAMAGED);
    }
    while (code >= clear) {
      if (depth >= MAX_CODES) throw new GifDecodeError(GIF_IMAGE_DAMAGED);
      stack[depth++] = suffix[code]!;
      code = prefix[code]!;
    }
    first = suffix[code]!;
    stack[depth++] = first;
    if (available < MAX_CODES) {
      prefix[available] = previous;
      suffix[available] = first;
      available += 1;
      if (available === 1 << codeSize && codeSize < MAX_CODE_BITS) codeSize += 1;
    }
    previous = incoming;
    while (depth > 0 && written < count) indices[written++] = stack[--depth]!;
  }
  return { indices, decoded: written };
}

/** Rows of an interlaced image in the order they were stored: four passes of every 8th, 8th, 4th and 2nd row. */
export function interlaced_rows(height: number): number[] {
  const rows: number[] = [];
  for (const [start, step] of [
    [0, 8],
    [4, 8],
    [2, 4],
    [1, 2],
  ] as const) {
    for (let row = start; row < height; row += step) rows.push(row);
  }
  return rows;
}
