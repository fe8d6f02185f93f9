import { describe, expect, it } from 'vitest';
import { plan_webm_duration, repair_webm_duration } from './webm_duration';

/** An element with a one-byte size (content under 127 bytes) or an unknown size. */
function element(id: number[], content: number[], unknownSize = false): number[] {
  return [...id, unknownSize ? 0xff : 0x80 | content.length, ...content];
}
const EBML = element([0x1a, 0x45, 0xdf, 0xa3], [0x42, 0x82, 0x84, ...Array.from('webm', (c) => c.charCodeAt(0))]);
const scale = (value: number) => element([0x2a, 0xd7, 0xb1], [(value >>> 16) & 255, (value >>> 8) & 255, value & 255]);
const muxingApp = element([0x4d, 0x80], [0x41]);
const tracks = element([0x16, 0x54, 0xae, 0x6b], [0xae, 0x80]);
const cluster = element([0x1f, 0x43, 0xb6, 0x75], [0xe7, 0x81, 0x00], true);
const cues = element([0x1c, 0x53, 0xbb, 0x6b], []);
function float32(value: number): number[] {
  const bytes = new Uint8Array(4);
  new DataView(bytes.buffer).setFloat32(0, value);
  return [0x44, 0x89, 0x84, ...bytes];
}
function info(...children: number[][]): number[] {
  return element([0x15, 0x49, 0xa9, 0x66], children.flat());
}
function webm(children: number[][], segmentSize: 'unknown' | 'known' = 'unknown'): Uint8Array {
  const content = children.flat();
  const size = segmentSize === 'unknown' ? [0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff] : [0x01, 0, 0, 0, 0, 0, 0, content.length];
  return new Uint8Array([...EBML, 0x18, 0x53, 0x80, 0x67, ...size, ...content]);
}

function duration_of(bytes: Uint8Array): number | null {
  for (let at = 0; at + 11 <= bytes.length; at += 1) {
    if (bytes[at] === 0x44 && bytes[at + 1] === 0x89) {
      const view = new DataView(bytes.buffer, bytes.byteOffset + at + 3);
      return bytes[at + 2] === 0x88 ? view.getFloat64(0) : view.getFloat32(0);
    }
  }
  return null;
}

async function repaired(file: Uint8Array, durationMs: number, type = 'video/webm'): Promise<Uint8Array> {
  return new Uint8Array(await (await repair_webm_duration(new Blob([file as Uint8Array<ArrayBuffer>], { type }), durationMs)).arrayBuffer());
}

describe('WebM duration repair', () => {
  it.each([
    [1_000_000, 10_000],
    [500_000, 20_000],
  ])('writes 10 s in ticks of a timecode scale of %i as %d', async (timecodeScale, expected) => {
    const input = webm([info(scale(timecodeScale), muxingApp), tracks, cluster]);
    const output = await repaired(input, 10_000);
    expect(duration_of(output)).toBe(expected);
    expect(output.subarray(output.length - cluster.length)).toEqual(new Uint8Array(cluster));
    expect(output.length).toBe(input.length + 11 + 7);
  });

  it('grows a known segment size by what Info gained', () => {
    const input = webm([info(scale(1_000_000)), tracks, cluster], 'known');
    const plan = plan_webm_duration(input, 5000);
    expect(plan.kind).toBe('rewrite');
    if (plan.kind !== 'rewrite') return;
    const sizeAt = EBML.length + 4;
    expect(plan.header[sizeAt + 7]).toBe(input[sizeAt + 7]! + 11 + 7);
  });

  it('writes into a Duration of 0 in 4 bytes in place', async () => {
    const input = webm([info(scale(1_000_000), float32(0)), cluster]);
    const output = await repaired(input, 2500);
    expect(output.length).toBe(input.length);
    expect(duration_of(output)).toBe(2500);
  });

  it.each([
    ['a positive duration', webm([info(scale(1_000_000), float32(4)), cluster]), 'has-duration'],
    ['Cues before the first cluster', webm([info(scale(1_000_000)), cues, cluster]), 'has-index'],
    ['no cluster in the bytes', webm([info(scale(1_000_000)), tracks]), 'no-cluster'],
    ['no Info', webm([tracks, cluster]), 'no-info'],
    ['an MP4', new Uint8Array([0, 0, 0, 16, ...Array.from('ftypisom', (c) => c.charCodeAt(0)), 0, 0, 0, 0]), 'not-webm'],
  ])('skips %s', async (_name, input, reason) => {
    expect(plan_webm_duration(input, 1000)).toEqual({ kind: 'skip', reason });
    expect(await repaired(input, 1000)).toEqual(input);
  });

  it('returns an empty file, another type and a bad duration unchanged', async () => {
    const input = webm([info(scale(1_000_000)), cluster]);
    expect(plan_webm_duration(input, 0)).toEqual({ kind: 'skip', reason: 'bad-duration' });
    expect(plan_webm_duration(input, Number.NaN)).toEqual({ kind: 'skip', reason: 'bad-duration' });
    expect(await repaired(input, 1000, 'video/mp4')).toEqual(input);
    expect((await repaired(new Uint8Array(), 1000)).length).toBe(0);
  });
});
