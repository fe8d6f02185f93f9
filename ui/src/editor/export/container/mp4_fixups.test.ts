import { describe, expect, it } from 'vitest';
import { read_type, read_u32 } from './mp4_boxes';
import { aac_priming_edit, mp4_header_length, write_quicktime_brand } from './mp4_fixups';

type Piece = Uint8Array | number[];

function box(type: string, ...content: Piece[]): Uint8Array {
  const body = content.flatMap((piece) => Array.from(piece));
  const size = 8 + body.length;
  return new Uint8Array([size >>> 24, (size >>> 16) & 255, (size >>> 8) & 255, size & 255, ...Array.from(type, (c) => c.charCodeAt(0)), ...body]);
}

function u32(value: number): number[] {
  return [value >>> 24, (value >>> 16) & 255, (value >>> 8) & 255, value & 255];
}

/** A full box of version 0 whose 32-bit fields start at offset 12 (after version and flags). */
function full_box(type: string, fields: number[], padding = 0): Uint8Array {
  return box(type, [0, 0, 0, 0], ...fields.map(u32), new Array(padding).fill(0));
}

function mvhd(scale: number, duration: number) {
  return full_box('mvhd', [0, 0, scale, duration], 80);
}
function tkhd(duration: number) {
  // version/flags, creation, modification, track id, reserved, duration at offset 28.
  return full_box('tkhd', [0, 0, 1, 0, duration], 60);
}
function mdhd(scale: number, duration: number) {
  return full_box('mdhd', [0, 0, scale, duration, 0]);
}
function hdlr(handler: string) {
  return box('hdlr', [0, 0, 0, 0], u32(0), Array.from(handler, (c) => c.charCodeAt(0)), new Array(13).fill(0));
}
function trak(handler: string, trackDuration: number, scale: number, mediaDuration: number, ...extra: Uint8Array[]) {
  return box('trak', tkhd(trackDuration), ...extra, box('mdia', mdhd(scale, mediaDuration), hdlr(handler)));
}
function header(freeBytes: number, ...traks: Uint8Array[]): Uint8Array {
  const ftyp = box('ftyp', Array.from('isom', (c) => c.charCodeAt(0)), u32(512), Array.from('isomavc1', (c) => c.charCodeAt(0)));
  const moov = box('moov', mvhd(1000, 10_000), ...traks);
  const free = box('free', new Array(freeBytes - 8).fill(0));
  const mdat = box('mdat', [1, 2, 3, 4]);
  return new Uint8Array([...ftyp, ...moov, ...free, ...mdat]);
}

function boxes_at(bytes: Uint8Array, start: number, end: number): { type: string; start: number; size: number }[] {
  const found = [];
  for (let at = start; at < end; at += read_u32(bytes, at)) found.push({ type: read_type(bytes, at + 4), start: at, size: read_u32(bytes, at) });
  return found;
}

describe('AAC priming edit', () => {
  const video = trak('vide', 10_050, 30_000, 301_500);
  const sound = trak('soun', 10_044, 48_000, 482_112);

  it('adds an edit list that hides 2112 samples, keeping the header length and the data in place', () => {
    const input = header(64, video, sound);
    const output = aac_priming_edit(input)!;
    expect(output.length).toBe(input.length);
    const top = boxes_at(output, 0, output.length);
    expect(top.map((b) => b.type)).toEqual(['ftyp', 'moov', 'free', 'mdat']);
    expect(top[2]!.size).toBe(28);
    expect(output.subarray(top[3]!.start)).toEqual(input.subarray(boxes_at(input, 0, input.length)[3]!.start));
    const traks = boxes_at(output, top[1]!.start + 8, top[1]!.start + top[1]!.size).filter((b) => b.type === 'trak');
    const soundTrack = traks[1]!;
    const inner = boxes_at(output, soundTrack.start + 8, soundTrack.start + soundTrack.size);
    expect(inner.map((b) => b.type)).toEqual(['tkhd', 'edts', 'mdia']);
    const edts = inner[1]!.start;
    expect(read_type(output, edts + 12)).toBe('elst');
    expect([read_u32(output, edts + 20), read_u32(output, edts + 24), read_u32(output, edts + 28), read_u32(output, edts + 32)]).toEqual([1, 10_000, 2112, 0x10000]);
    // The sound track header takes g; the movie the longest track.
    expect(read_u32(output, inner[0]!.start + 28)).toBe(10_000);
    const mvhdAt = top[1]!.start + 8;
    expect(read_u32(output, mvhdAt + 24)).toBe(10_050);
  });

  it.each([
    ['a free box of 40 bytes', header(40, video, sound)],
    ['no sound track', header(64, video)],
    ['a sound track with an edit list already', header(64, trak('soun', 10_044, 48_000, 482_112, box('edts')))],
    ['priming longer than the track', header(64, trak('soun', 10, 48_000, 2000))],
    ['a media time scale of 0', header(64, trak('soun', 10, 0, 482_112))],
    ['a box running past the bytes', header(64, video, sound).subarray(0, 200)],
  ])('leaves %s alone', (_name, input) => {
    expect(aac_priming_edit(input)).toBeNull();
  });

  it('reads the header length of ftyp, moov and free', () => {
    const input = header(64, video, sound);
    const read = (at: number, length: number) => input.subarray(at, at + length);
    const [ftyp, moov, free] = boxes_at(input, 0, input.length);
    expect(mp4_header_length(read)).toBe(ftyp!.size + moov!.size + free!.size);
    expect(mp4_header_length(() => null)).toBeNull();
  });
});

describe('QuickTime brand', () => {
  it('writes the brand, the minor version and the first compatible brand', () => {
    const first = header(64, trak('vide', 1, 1, 1)).slice(0, 32);
    expect(write_quicktime_brand(first)).toBe(true);
    expect([read_type(first, 8), read_u32(first, 12), read_type(first, 16), read_type(first, 20)]).toEqual(['qt  ', 0x200, 'qt  ', 'avc1']);
  });

  it.each([
    ['too few bytes', box('ftyp', [1, 2, 3]).slice(0, 12)],
    ['another first box', box('moov', new Array(24).fill(0))],
    ['an ftyp larger than the bytes', new Uint8Array([0, 0, 1, 0, ...Array.from('ftypisom', (c) => c.charCodeAt(0)), 0, 0, 0, 0])],
  ])('refuses %s', (_name, first) => {
    expect(write_quicktime_brand(first)).toBe(false);
  });
});
