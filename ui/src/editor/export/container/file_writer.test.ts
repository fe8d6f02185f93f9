import { describe, expect, it } from 'vitest';
import { ExportFileWriter, REWRITE_OF_SAVED_PART } from './file_writer';

// The writer's windows scaled down a thousandfold (16 KiB head, 64 KiB tail), so the test stays light.
const MIB = 1024;

async function bytes_of(blob: Blob): Promise<Uint8Array> {
  return new Uint8Array(await blob.arrayBuffer());
}

describe('export file writer', () => {
  it('fills a gap before a write beyond the end with zeros', async () => {
    const writer = new ExportFileWriter();
    writer.write(new Uint8Array(10).fill(7), 100);
    const file = await bytes_of(writer.to_blob('video/mp4'));
    expect(file.length).toBe(110);
    expect(file.subarray(0, 100).every((byte) => byte === 0)).toBe(true);
    expect(file.subarray(100).every((byte) => byte === 7)).toBe(true);
  });

  it('overwrites across parts and appends what reaches past the end', async () => {
    const writer = new ExportFileWriter();
    writer.write(new Uint8Array([1, 2, 3]), 0);
    writer.write(new Uint8Array([4, 5, 6]), 3);
    writer.write(new Uint8Array([9, 9, 9, 9, 9]), 2);
    writer.write(new Uint8Array(), 50);
    expect(Array.from(await bytes_of(writer.to_blob('')))).toEqual([1, 2, 9, 9, 9, 9, 9]);
    expect(Array.from(writer.read(1, 3)!)).toEqual([2, 9, 9]);
    expect(writer.read(7, 4)!.length).toBe(0);
    expect(writer.head(3)).not.toBeNull();
    expect(writer.head(4)).toBeNull();
  });

  it('seals the middle of a long file and refuses to rewrite it, but not the head or the tail', async () => {
    const writer = new ExportFileWriter(16 * MIB, 64 * MIB);
    const chunk = new Uint8Array(4 * MIB);
    for (let at = 0; at < 100 * MIB; at += chunk.length) writer.write(chunk.fill((at / chunk.length) & 0xff), at);
    expect(writer.size).toBe(100 * MIB);
    expect(() => writer.write(new Uint8Array([1]), 20 * MIB)).toThrow(REWRITE_OF_SAVED_PART);
    expect(writer.read(20 * MIB, 4)).toBeNull();
    writer.write(new Uint8Array([0xab]), 1 * MIB);
    writer.write(new Uint8Array([0xcd]), 100 * MIB - 64 * MIB);
    const file = await bytes_of(writer.to_blob('video/mp4'));
    expect(file.length).toBe(100 * MIB);
    expect(file[1 * MIB]).toBe(0xab);
    expect(file[36 * MIB]).toBe(0xcd);
    expect(file[20 * MIB]).toBe(5);
    expect(file[99 * MIB]).toBe(24);
  });

});
