import { createFile, DataStream, Endianness, MP4BoxBuffer, type Movie } from 'mp4box';
import { concat_bytes } from '../../../common/concat_bytes';
import { read_type, read_u32 } from '../container/mp4_boxes';
import type { RangeRead } from './ranged_reader';

/** One coded picture of a track: where its bytes lie and when it shows, in track time units. */
export interface CodedSample {
  readonly offset: number;
  readonly size: number;
  readonly cts: number;
  readonly dts: number;
  readonly duration: number;
  readonly isSync: boolean;
}

/** The first video track of an MP4 or MOV file, enough to decode it without the file in memory. */
export interface VideoTrack {
  readonly codec: string;
  readonly codedWidth: number;
  readonly codedHeight: number;
  /** The decoder configuration record (avcC, hvcC, vpcC or av1C without its box header). */
  readonly description: Uint8Array | undefined;
  readonly timescale: number;
  /** In decode order. */
  readonly samples: readonly CodedSample[];
}

const HEADER_BYTES = 16;
const MAX_TOP_BOXES = 64;
const MAX_MOVIE_BYTES = 64 * 1024 * 1024;
const CONFIG_BOXES = ['avcC', 'hvcC', 'vpcC', 'av1C'] as const;

interface TopBox {
  readonly type: string;
  readonly start: number;
  readonly size: number;
}

/** The next top-level box's type and size from its header; null past the end or for a box to the end. */
function top_box(header: Uint8Array, start: number): TopBox | null {
  const small = read_u32(header, 0);
  const type = read_type(header, 4);
  if (small === 1) {
    const size = read_u32(header, 8) * 2 ** 32 + read_u32(header, 12);
    return size >= HEADER_BYTES ? { type, start, size } : null;
  }
  return small >= 8 ? { type, start, size: small } : null;
}

/** The file's type box and movie box, read by ranges wherever they lie. */
async function read_movie_boxes(read: RangeRead): Promise<Uint8Array | null> {
  const kept: Uint8Array[] = [];
  let at = 0;
  for (let count = 0; count < MAX_TOP_BOXES; count += 1) {
    const header = await read(at, HEADER_BYTES);
    if (header === null) return null;
    const box = top_box(header, at);
    if (box === null) return null;
    if (box.type === 'ftyp' || box.type === 'moov') {
      if (box.size > MAX_MOVIE_BYTES) return null;
      const bytes = await read(box.start, box.size);
      if (bytes === null) return null;
      kept.push(bytes);
      if (box.type === 'moov') return concat_bytes(kept);
    }
    at += box.size;
  }
  return null;
}

/** An edit-list entry as files store it: a stretch of the movie, and where it starts in the media (-1: empty). */
export interface EditEntry {
  readonly segment_duration: number;
  readonly media_time: number;
}

/**
 * How far the edit list moves the track's pictures, in track units: presentation time is a
 * picture's composition time minus this. An encoder with B pictures starts its media a few
 * pictures in; players show that as time 0, and so must the export.
 */
export function edit_shift(entries: readonly EditEntry[], trackTimescale: number, movieTimescale: number): number {
  let delay = 0;
  for (const entry of entries) {
    if (entry.media_time === -1) {
      delay += (entry.segment_duration * trackTimescale) / movieTimescale;
      continue;
    }
    return entry.media_time - delay;
  }
  return 0;
}

function config_record(entry: Record<string, unknown>): Uint8Array | undefined {
  for (const name of CONFIG_BOXES) {
    const box = entry[name] as { write(stream: DataStream): void } | undefined;
    if (box === undefined) continue;
    const stream = new DataStream(undefined, 0, Endianness.BIG_ENDIAN);
    box.write(stream);
    // Without the box's own 8-byte header.
    return new Uint8Array(stream.buffer, 8);
  }
  return undefined;
}

/** The first video track of the file at the reader, or null when it is no MP4 or MOV file to walk so. */
export async function read_video_track(read: RangeRead): Promise<VideoTrack | null> {
  const movie = await read_movie_boxes(read);
  if (movie === null) return null;
  const file = createFile();
  let info: Movie | null = null;
  file.onReady = (ready) => {
    info = ready;
  };
  file.appendBuffer(MP4BoxBuffer.fromArrayBuffer(movie.buffer as ArrayBuffer, 0));
  file.flush();
  const ready = info as Movie | null;
  const track = ready?.videoTracks[0];
  if (ready === null || track === undefined) return null;
  const trak = file.getTrackById(track.id);
  const entry = trak.mdia.minf.stbl.stsd.entries[0] as unknown as Record<string, unknown> | undefined;
  if (entry === undefined) return null;
  const shift = edit_shift(trak.edts?.elst?.entries ?? [], track.timescale, ready.timescale);
  return {
    codec: track.codec,
    codedWidth: track.video?.width ?? 0,
    codedHeight: track.video?.height ?? 0,
    description: config_record(entry),
    timescale: track.timescale,
    samples: trak.samples.map((sample) => ({ offset: sample.offset, size: sample.size, cts: sample.cts - shift, dts: sample.dts - shift, duration: sample.duration, isSync: sample.is_sync })),
  };
}
