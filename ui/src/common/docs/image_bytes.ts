// Pictures told from their bytes, as article and guide exports write them.

export type ImageMime = 'image/png' | 'image/jpeg' | 'image/webp' | 'image/gif';
const MIMES: readonly ImageMime[] = ['image/png', 'image/jpeg', 'image/webp', 'image/gif'];

const starts = (bytes: Uint8Array, at: number, text: string) => [...text].every((c, i) => bytes[at + i] === c.charCodeAt(0));
const u16be = (b: Uint8Array, at: number) => ((b[at] ?? 0) << 8) | (b[at + 1] ?? 0);
const u16le = (b: Uint8Array, at: number) => (b[at] ?? 0) | ((b[at + 1] ?? 0) << 8);
const u24le = (b: Uint8Array, at: number) => u16le(b, at) | ((b[at + 2] ?? 0) << 16);
const u32be = (b: Uint8Array, at: number) => u16be(b, at) * 65536 + u16be(b, at + 2);

export function image_mime(bytes: Uint8Array): ImageMime | null {
  if (bytes[0] === 0x89 && starts(bytes, 1, 'PNG')) return 'image/png';
  if (bytes[0] === 0xff && bytes[1] === 0xd8 && bytes[2] === 0xff) return 'image/jpeg';
  if (starts(bytes, 0, 'RIFF') && starts(bytes, 8, 'WE')) return 'image/webp';
  if (starts(bytes, 0, 'GIF')) return 'image/gif';
  return null;
}

export function image_extension(mime: string): 'jpg' | 'webp' | 'gif' | 'png' {
  return mime === 'image/jpeg' ? 'jpg' : mime === 'image/webp' ? 'webp' : mime === 'image/gif' ? 'gif' : 'png';
}

interface Size {
  readonly width: number;
  readonly height: number;
}

function jpeg_size(b: Uint8Array): Size | null {
  let at = 2;
  while (at + 8 < b.length) {
    if (b[at] !== 0xff) {
      at += 1;
      continue;
    }
    const marker = b[at + 1] ?? 0;
    // Start-of-frame markers carry the size; 0xC4, 0xC8 and 0xCC share the range but do not.
    if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc) {
      return { width: u16be(b, at + 7), height: u16be(b, at + 5) };
    }
    const standalone = marker === 0xd8 || marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7);
    at += standalone ? 2 : 2 + u16be(b, at + 2);
  }
  return null;
}

function webp_size(b: Uint8Array): Size | null {
  if (b.length < 30) return null;
  if (starts(b, 12, 'VP8X')) return { width: u24le(b, 24) + 1, height: u24le(b, 27) + 1 };
  if (starts(b, 12, 'VP8L')) {
    const [b0, b1, b2, b3] = [b[21] ?? 0, b[22] ?? 0, b[23] ?? 0, b[24] ?? 0];
    return { width: 1 + (((b1 & 63) << 8) | b0), height: 1 + (((b3 & 15) << 10) | (b2 << 2) | ((b1 & 192) >> 6)) };
  }
  if (starts(b, 12, 'VP8 ')) return { width: u16le(b, 26) & 0x3fff, height: u16le(b, 28) & 0x3fff };
  return null;
}

/** The width and height written in a picture's header; null when they cannot be read. */
export function image_size(bytes: Uint8Array, mime: ImageMime): Size | null {
  switch (mime) {
    case 'image/png':
      return bytes.length >= 24 ? { width: u32be(bytes, 16), height: u32be(bytes, 20) } : null;
    case 'image/gif':
      return bytes.length >= 10 ? { width: u16le(bytes, 6), height: u16le(bytes, 8) } : null;
    case 'image/webp':
      return webp_size(bytes);
    case 'image/jpeg':
      return jpeg_size(bytes);
  }
}

export interface ImageRecord {
  readonly bytes: Uint8Array;
  readonly mimeType: ImageMime;
  readonly width: number;
  readonly height: number;
  readonly flattened: false;
}

/** The picture of downloaded bytes; null without a known type or a size above zero. */
export function image_record(bytes: Uint8Array, givenType?: string): ImageRecord | null {
  const mimeType = image_mime(bytes) ?? MIMES.find((mime) => mime === givenType) ?? null;
  if (mimeType === null) return null;
  const size = image_size(bytes, mimeType);
  if (size === null || size.width === 0 || size.height === 0) return null;
  return { bytes, mimeType, ...size, flattened: false };
}
