import { child, parse_boxes, read_type, read_u32, write_type, write_u32, type Box } from './mp4_boxes';

export const AAC_PRIMING_SAMPLES = 2112;
export const QUICKTIME_HEADER_FAILED = 'The QuickTime header could not be written.';

const EDIT_BOX_BYTES = 36;

/** Reads `length` bytes at `position` of the file being written, or null when they are gone. */
export type HeadReader = (position: number, length: number) => Uint8Array | null;

/** The length of `ftyp` + `moov` + `free` at the start of a fast-start MP4, or null. */
export function mp4_header_length(read: HeadReader): number | null {
  let at = 0;
  for (const type of ['ftyp', 'moov', 'free']) {
    const header = read(at, 8);
    if (header === null || header.length < 8 || read_type(header, 4) !== type) return null;
    const size = read_u32(header, 0);
    if (size < 8) return null;
    at += size;
  }
  return at;
}

function full_box_version(bytes: Uint8Array, box: Box): number {
  return bytes[box.start + 8]!;
}

function children(bytes: Uint8Array, box: Box): Box[] | null {
  return parse_boxes(bytes, box.start + 8, box.start + box.size);
}

interface SoundTrack {
  readonly trak: Box;
  readonly tkhd: Box;
  readonly mdhd: Box;
}

/** The first sound track; null when none, and 'cancel' when a track cannot be read. */
function first_sound_track(bytes: Uint8Array, traks: readonly Box[]): SoundTrack | null | 'cancel' {
  for (const trak of traks) {
    const inner = children(bytes, trak);
    if (inner === null) return 'cancel';
    const tkhd = child(inner, 'tkhd');
    const mdia = child(inner, 'mdia');
    if (tkhd === undefined || mdia === undefined) continue;
    const media = children(bytes, mdia);
    if (media === null) continue;
    const hdlr = child(media, 'hdlr');
    const mdhd = child(media, 'mdhd');
    if (hdlr === undefined || mdhd === undefined || hdlr.size < 20 || read_type(bytes, hdlr.start + 16) !== 'soun') continue;
    if (child(inner, 'edts') !== undefined) return 'cancel';
    return { trak, tkhd, mdhd };
  }
  return null;
}

/**
 * The header with an edit list that hides the AAC encoder's priming samples, of the same length
 * (the edit box is taken out of `free`), so every chunk offset already written stays valid. Null
 * when the header is not one this can change.
 */
export function aac_priming_edit(header: Uint8Array, primingSamples = AAC_PRIMING_SAMPLES): Uint8Array | null {
  const top = parse_boxes(header, 0, header.length);
  if (top === null || top.length < 3) return null;
  const [ftyp, moov, free] = top as [Box, Box, Box];
  if (ftyp.type !== 'ftyp' || moov.type !== 'moov' || free.type !== 'free' || free.size < 44) return null;
  const movie = children(header, moov);
  if (movie === null) return null;
  const mvhd = child(movie, 'mvhd');
  if (mvhd === undefined || mvhd.size < 28 || full_box_version(header, mvhd) !== 0) return null;
  const movieScale = read_u32(header, mvhd.start + 20);
  const traks = movie.filter((box) => box.type === 'trak');
  const sound = first_sound_track(header, traks);
  if (sound === null || sound === 'cancel') return null;
  const { trak, tkhd, mdhd } = sound;
  if (mdhd.size < 28 || full_box_version(header, mdhd) !== 0) return null;
  const mediaScale = read_u32(header, mdhd.start + 20);
  const mediaDuration = read_u32(header, mdhd.start + 24);
  if (mediaScale === 0 || movieScale === 0 || mediaDuration <= primingSamples) return null;
  const shown = Math.round(((mediaDuration - primingSamples) * movieScale) / mediaScale);

  const out = new Uint8Array(header.length);
  const tkhdEnd = tkhd.start + tkhd.size;
  out.set(header.subarray(0, tkhdEnd), 0);
  const edit = edit_box(shown, primingSamples);
  out.set(edit, tkhdEnd);
  out.set(header.subarray(tkhdEnd, free.start), tkhdEnd + EDIT_BOX_BYTES);
  const freeStart = free.start + EDIT_BOX_BYTES;
  write_u32(out, freeStart, free.size - EDIT_BOX_BYTES);
  write_type(out, freeStart + 4, 'free');
  out.set(header.subarray(free.start + free.size), free.start + free.size);
  write_u32(out, moov.start, moov.size + EDIT_BOX_BYTES);
  write_u32(out, trak.start, trak.size + EDIT_BOX_BYTES);

  let longest = shown;
  if (full_box_version(header, tkhd) === 0) write_u32(out, tkhd.start + 28, shown);
  for (const other of traks) {
    if (other === trak) continue;
    const inner = children(header, other);
    const otherHeader = inner === null ? undefined : child(inner, 'tkhd');
    if (otherHeader !== undefined && full_box_version(header, otherHeader) === 0) {
      longest = Math.max(longest, read_u32(header, otherHeader.start + 28));
    }
  }
  // Whatever followed the sound track's header moved down by the edit box.
  const moved = (at: number) => (at >= tkhdEnd && at < free.start ? at + EDIT_BOX_BYTES : at);
  write_u32(out, moved(mvhd.start + 24), longest);
  return out;
}

function edit_box(segmentDuration: number, mediaTime: number): Uint8Array {
  const box = new Uint8Array(EDIT_BOX_BYTES);
  write_u32(box, 0, EDIT_BOX_BYTES);
  write_type(box, 4, 'edts');
  write_u32(box, 8, EDIT_BOX_BYTES - 8);
  write_type(box, 12, 'elst');
  write_u32(box, 16, 0);
  write_u32(box, 20, 1);
  write_u32(box, 24, segmentDuration);
  write_u32(box, 28, mediaTime);
  write_u32(box, 32, 0x0001_0000);
  return box;
}

/** Marks the file as a QuickTime movie in its first bytes, in place; false when they hold no `ftyp`. */
export function write_quicktime_brand(first: Uint8Array): boolean {
  if (first.length < 16 || read_type(first, 4) !== 'ftyp') return false;
  const size = read_u32(first, 0);
  if (size < 16 || size > first.length) return false;
  write_type(first, 8, 'qt  ');
  write_u32(first, 12, 0x0000_0200);
  // An `ftyp` without compatible brands has none to change.
  if (size >= 20) write_type(first, 16, 'qt  ');
  return true;
}
