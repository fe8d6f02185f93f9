// Our own GIF decoder, for web views without an image decoder: the header and colour tables, the
// blocks up to the trailer, LZW image data (interlaced or not), and the frames composited on the
// GIF's canvas with transparency and the disposal methods.
import {
  GIF_DATA_DAMAGED,
  GIF_HAS_NO_FRAMES,
  GIF_HAS_NO_SIZE,
  GIF_IMAGE_DAMAGED,
  GifDecodeError,
  NOT_A_GIF,
} from './gif_errors';
import { decode_lzw, interlaced_rows } from './gif_lzw';

export const MAX_GIF_FRAMES = 600;
/** The canvas area of every decoded frame together. */
export const MAX_GIF_PIXELS = 400_000_000;

export interface GifFrame {
  /** RGBA pixels of the whole canvas. */
  readonly pixels: Uint8ClampedArray;
  readonly timestampMs: number;
  readonly durationMs: number;
}

export interface DecodedGif {
  readonly width: number;
  readonly height: number;
  readonly frames: readonly GifFrame[];
  readonly durationMs: number;
}

const TRAILER = 0x3b;
const EXTENSION = 0x21;
const IMAGE = 0x2c;
const GRAPHIC_CONTROL = 0xf9;

class Reader {
  position = 0;
  constructor(private readonly bytes: Uint8Array) {}

  get left(): number {
    return this.bytes.length - this.position;
  }

  byte(): number {
    if (this.position >= this.bytes.length) throw new GifDecodeError(GIF_DATA_DAMAGED);
    return this.bytes[this.position++]!;
  }

  word(): number {
    return this.byte() | (this.byte() << 8);
  }

  take(count: number): Uint8Array {
    if (count > this.left) throw new GifDecodeError(GIF_DATA_DAMAGED);
    const part = this.bytes.subarray(this.position, this.position + count);
    this.position += count;
    return part;
  }

  /** The data sub-blocks up to their empty terminator, joined. */
  sub_blocks(): Uint8Array {
    const parts: Uint8Array[] = [];
    let total = 0;
    for (let size = this.byte(); size !== 0; size = this.byte()) {
      const part = this.take(size);
      parts.push(part);
      total += size;
    }
    const joined = new Uint8Array(total);
    let offset = 0;
    for (const part of parts) {
      joined.set(part, offset);
      offset += part.length;
    }
    return joined;
  }
}

interface Control {
  disposal: number;
  delayMs: number;
  transparent: number | null;
}

const fresh_control = (): Control => ({ disposal: 0, delayMs: 100, transparent: null });

function colour_table(reader: Reader, flags: number): Uint8Array | null {
  return flags & 0x80 ? reader.take(3 * 2 ** ((flags & 7) + 1)) : null;
}

export interface GifLimits {
  readonly maxFrames?: number;
  readonly maxPixels?: number;
}

export function decode_gif_bytes(bytes: Uint8Array, limits: GifLimits = {}): DecodedGif {
  const maxFrames = limits.maxFrames ?? MAX_GIF_FRAMES;
  const maxPixels = limits.maxPixels ?? MAX_GIF_PIXELS;
  const reader = new Reader(bytes);
  if (bytes.length < 13) throw new GifDecodeError(NOT_A_GIF);
  const signature = String.fromCharCode(...bytes.subarray(0, 6));
  if (signature !== 'GIF89a' && signature !== 'GIF87a') throw new GifDecodeError(NOT_A_GIF);
  reader.position = 6;
  const width = reader.word();
  const height = reader.word();
  if (width === 0 || height === 0) throw new GifDecodeError(GIF_HAS_NO_SIZE);
  const screenFlags = reader.byte();
  reader.position += 2; // background colour index and pixel aspect ratio
  const globalTable = colour_table(reader, screenFlags);

  const area = width * height;
  const canvas = new Uint8ClampedArray(area * 4);
  const frames: GifFrame[] = [];
  let control = fresh_control();
  let timestamp = 0;
  let pixelTotal = 0;

  while (reader.left > 0) {
    const block = reader.byte();
    if (block === TRAILER) break;
    if (block === EXTENSION) {
      const label = reader.byte();
      const data = reader.sub_blocks();
      if (label === GRAPHIC_CONTROL && data.length >= 4) {
        const flags = data[0]!;
        const delay = data[1]! | (data[2]! << 8);
        control = { disposal: (flags >> 2) & 7, delayMs: delay < 2 ? 100 : delay * 10, transparent: flags & 1 ? data[3]! : null };
      }
      continue;
    }
    if (block !== IMAGE) throw new GifDecodeError(GIF_DATA_DAMAGED);
    const left = reader.word();
    const top = reader.word();
    const frameWidth = reader.word();
    const frameHeight = reader.word();
    const flags = reader.byte();
    const table = colour_table(reader, flags) ?? globalTable;
    const minimum = reader.byte();
    if (minimum < 2 || minimum > 11) throw new GifDecodeError(GIF_IMAGE_DAMAGED);
    const data = reader.sub_blocks();
    if (frames.length >= maxFrames || pixelTotal + area > maxPixels) break;
    pixelTotal += area;

    const saved = control.disposal === 3 ? canvas.slice() : null;
    const { indices } = decode_lzw(data, minimum, frameWidth * frameHeight);
    const rows = flags & 0x40 ? interlaced_rows(frameHeight) : null;
    for (let stored = 0; stored < frameHeight; stored += 1) {
      const y = top + (rows !== null ? rows[stored]! : stored);
      if (y >= height) continue;
      for (let column = 0; column < frameWidth; column += 1) {
        const x = left + column;
        if (x >= width) break;
        const index = indices[stored * frameWidth + column]!;
        if (index === control.transparent || table === null || index * 3 + 2 >= table.length) continue;
        const at = (y * width + x) * 4;
        canvas[at] = table[index * 3]!;
        canvas[at + 1] = table[index * 3 + 1]!;
        canvas[at + 2] = table[index * 3 + 2]!;
        canvas[at + 3] = 255;
      }
    }
    frames.push({ pixels: canvas.slice(), timestampMs: timestamp, durationMs: control.delayMs });
    timestamp += control.delayMs;
    if (control.disposal === 2) {
      for (let y = top; y < Math.min(height, top + frameHeight); y += 1) {
        const from = (y * width + left) * 4;
        canvas.fill(0, from, from + Math.max(0, Math.min(frameWidth, width - left)) * 4);
      }
    } else if (saved !== null) {
      canvas.set(saved);
    }
    control = fresh_control();
  }
  if (frames.length === 0) throw new GifDecodeError(GIF_HAS_NO_FRAMES);
  return { width, height, frames, durationMs: timestamp };
}
