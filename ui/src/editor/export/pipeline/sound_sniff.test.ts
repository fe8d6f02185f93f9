import { describe, expect, it } from 'vitest';
import { sniff_sound_track } from './sound_sniff';

const text = (value: string) => Array.from(value, (c) => c.charCodeAt(0));
function box(type: string, content: number[]): number[] {
  const size = 8 + content.length;
  return [size >>> 24, (size >>> 16) & 255, (size >>> 8) & 255, size & 255, ...text(type), ...content];
}
const hdlr = (handler: string) => box('hdlr', [0, 0, 0, 0, 0, 0, 0, 0, ...text(handler), 0, 0, 0, 0]);

describe('sound track sniffing', () => {
  it.each([
    ['an MP4 with a sound handler', [...box('ftyp', text('isom')), ...box('moov', [...box('trak', hdlr('vide')), ...box('trak', hdlr('soun'))])], 'sound'],
    ['an MP4 with only video', [...box('ftyp', text('isom')), ...box('mdat', [1, 2]), ...box('moov', box('trak', hdlr('vide')))], 'silent'],
    // A 64-bit mdat is stepped over by its large size.
    ['an MP4 with a large mdat first', [...box('ftyp', text('isom')), 0, 0, 0, 1, ...text('mdat'), 0, 0, 0, 0, 0, 0, 0, 17, 9, ...box('moov', box('trak', hdlr('soun')))], 'sound'],
    ['a WebM with Opus', [0x1a, 0x45, 0xdf, 0xa3, ...text('....V_VP9....A_OPUS')], 'sound'],
    ['a WebM with video only', [0x1a, 0x45, 0xdf, 0xa3, ...text('....V_VP9....')], 'silent'],
    ['something else', text('RIFF....WAVE'), 'unknown'],
  ])('finds %s', (_name, bytes, answer) => {
    expect(sniff_sound_track(new Uint8Array(bytes))).toBe(answer);
  });
});
