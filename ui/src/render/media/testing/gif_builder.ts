// Builds GIF files for tests: a real LZW encoder, local colour tables, transparency, disposal,
// interlacing, delays, and ways to damage what it writes.

export type Rgb = readonly [number, number, number];

export interface TestGifFrame {
  readonly left?: number;
  readonly top?: number;
  readonly width: number;
  readonly height: number;
  /** Colour indices in natural row order. */
  readonly indices: readonly number[];
  /** In hundredths of a second. */
  readonly delay?: number;
  readonly transparent?: number;
  readonly disposal?: number;
  readonly interlaced?: boolean;
  readonly palette?: readonly Rgb[];
  readonly minimumCodeSize?: number;
}

export interface TestGif {
  readonly width: number;
  readonly height: number;
  readonly palette?: readonly Rgb[];
  readonly frames: readonly TestGifFrame[];
  readonly signature?: string;
}

function table_bits(palette: readonly Rgb[]): number {
  let bits = 1;
  while (1 << bits < palette.length) bits += 1;
  return bits;
}

function table_bytes(palette: readonly Rgb[]): number[] {
  const size = 1 << table_bits(palette);
  const bytes: number[] = [];
  for (let i = 0; i < size; i += 1) bytes.push(...(palette[i] ?? [0, 0, 0]));
  return bytes;
}

/** LZW codes of the indices, packed least significant bit first. */
export function encode_lzw(indices: readonly number[], minimum: number): number[] {
  const clear = 1 << minimum;
  const end = clear + 1;
  const out: number[] = [];
  let buffer = 0;
  let bits = 0;
  let codeSize = minimum + 1;
  let next = end + 1;
  let dictionary = new Map<string, number>();
  const emit = (code: number) => {
    buffer |= code << bits;
    bits += codeSize;
    while (bits >= 8) {
      out.push(buffer & 0xff);
      buffer >>>= 8;
      bits -= 8;
    }
  };
  const reset = () => {
    dictionary = new Map();
    codeSize = minimum + 1;
    next = end + 1;
  };
  emit(clear);
  let word: string | null = null;
  let wordCode = 0;
  for (const index of indices) {
    if (word === null) {
      word = String(index);
      wordCode = index;
      continue;
    }
    const extended: string = `${word},${index}`;
    const known = dictionary.get(extended);
    if (known !== undefined) {
      word = extended;
      wordCode = known;
      continue;
    }
    emit(wordCode);
    if (next < 4096) {
      dictionary.set(extended, next);
      next += 1;
      if (next > 1 << codeSize && codeSize < 12) codeSize += 1;
    } else {
      emit(clear);
      reset();
    }
    word = String(index);
    wordCode = index;
  }
  if (word !== null) {
    emit(wordCode);
    if (next === 1 << codeSize && codeSize < 12) codeSize += 1;
  }
  emit(end);
  if (bits > 0) out.push(buffer & 0xff);
  return out;
}

function sub_blocks(data: readonly number[]): number[] {
  const out: number[] = [];
  for (let i = 0; i < data.length; i += 255) {
    const part = data.slice(i, i + 255);
    out.push(part.length, ...part);
  }
  out.push(0);
  return out;
}

const le16 = (value: number) => [value & 0xff, (value >> 8) & 0xff];

function interlace(indices: readonly number[], width: number, height: number): number[] {
  const rows: number[] = [];
  for (const [start, step] of [[0, 8], [4, 8], [2, 4], [1, 2]] as const) for (let row = start; row < height; row += step) rows.push(row);
  return rows.flatMap((row) => indices.slice(row * width, (row + 1) * width));
}

export function build_gif(gif: TestGif): Uint8Array {
  const bytes: number[] = [...(gif.signature ?? 'GIF89a')].map((c) => c.charCodeAt(0));
  const global = gif.palette ?? null;
  bytes.push(...le16(gif.width), ...le16(gif.height), global !== null ? 0x80 | (table_bits(global) - 1) : 0, 0, 0);
  if (global !== null) bytes.push(...table_bytes(global));
  for (const frame of gif.frames) {
    const flags = ((frame.disposal ?? 0) << 2) | (frame.transparent !== undefined ? 1 : 0);
    bytes.push(0x21, 0xf9, 4, flags, ...le16(frame.delay ?? 10), frame.transparent ?? 0, 0);
    const local = frame.palette ?? null;
    const localFlags = (local !== null ? 0x80 | (table_bits(local) - 1) : 0) | (frame.interlaced === true ? 0x40 : 0);
    bytes.push(0x2c, ...le16(frame.left ?? 0), ...le16(frame.top ?? 0), ...le16(frame.width), ...le16(frame.height), localFlags);
    if (local !== null) bytes.push(...table_bytes(local));
    const minimum = frame.minimumCodeSize ?? Math.max(2, table_bits(local ?? global ?? [[0, 0, 0]]));
    const ordered = frame.interlaced === true ? interlace(frame.indices, frame.width, frame.height) : frame.indices;
    bytes.push(minimum, ...sub_blocks(encode_lzw(ordered, Math.min(11, Math.max(2, minimum)))));
  }
  bytes.push(0x3b);
  return Uint8Array.from(bytes);
}
