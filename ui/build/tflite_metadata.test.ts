import { readFileSync } from 'node:fs';
import { ByteBuffer } from 'flatbuffers';
import { describe, expect, it } from 'vitest';
import { image_input_metadata, with_model_metadata } from './tflite_metadata';

const MODEL = new Uint8Array(readFileSync(new URL('../node_modules/@mediapipe/selfie_segmentation/selfie_segmentation_landscape.tflite', import.meta.url)));
const NORMALIZATION = { mean: [0], std: [255] };

/** A flatbuffer read through the library's own reader, with table fields by slot. */
function reader(bytes: Uint8Array) {
  const bb = new ByteBuffer(bytes);
  const field = (table: number, slot: number) => bb.__offset(table, 4 + slot * 2);
  const table = (parent: number, slot: number) => bb.__indirect(parent + field(parent, slot));
  const vector = (parent: number, slot: number) => {
    const at = field(parent, slot);
    if (at === 0) return { length: 0, start: 0 };
    return { length: bb.__vector_len(parent + at), start: bb.__vector(parent + at) };
  };
  const element = (parent: number, slot: number, i: number) => bb.__indirect(vector(parent, slot).start + i * 4);
  const text = (parent: number, slot: number) => bb.__string(parent + field(parent, slot)) as string;
  const bytesOf = (parent: number, slot: number) => {
    const { start, length } = vector(parent, slot);
    return bytes.subarray(start, start + length);
  };
  return { bb, root: bb.readInt32(bb.position()) + bb.position(), field, table, vector, element, text, bytesOf };
}

describe('image_input_metadata', () => {
  it('describes one RGB input normalised by the given mean and deviation, under its identifier', () => {
    const bytes = image_input_metadata('selfie segmenter', NORMALIZATION);
    const r = reader(bytes);
    expect(new TextDecoder().decode(bytes.subarray(4, 8))).toBe('M001');
    expect(r.text(r.root, 0)).toBe('selfie segmenter');
    expect(r.text(r.root, 7)).toBe('1.0.0');
    expect(r.vector(r.root, 3).length).toBe(1);
    const input = r.element(r.element(r.root, 3, 0), 2, 0);
    const content = r.table(input, 3);
    expect([r.bb.readInt8(content + r.field(content, 0)), r.bb.readInt8(r.table(content, 1) + r.field(r.table(content, 1), 0))]).toEqual([2, 1]);
    const unit = r.element(input, 4, 0);
    expect(r.bb.readInt8(unit + r.field(unit, 0))).toBe(1);
    const options = r.table(unit, 1);
    const floats = (slot: number) => {
      const v = r.vector(options, slot);
      return Array.from({ length: v.length }, (_, i) => r.bb.readFloat32(v.start + i * 4));
    };
    expect([floats(0), floats(1)]).toEqual([[0], [255]]);
  });
});

describe('with_model_metadata', () => {
  const metadata = image_input_metadata('selfie segmenter', NORMALIZATION);
  const out = with_model_metadata(MODEL, metadata);
  const before = reader(MODEL);
  const after = reader(out);

  it('adds the metadata as a new buffer named by a new TFLITE_METADATA entry', () => {
    const buffers = after.vector(after.root, 4).length;
    expect(buffers).toBe(before.vector(before.root, 4).length + 1);
    const entries = after.vector(after.root, 6).length;
    expect(entries).toBe(before.vector(before.root, 6).length + 1);
    const entry = after.element(after.root, 6, entries - 1);
    expect(after.text(entry, 0)).toBe('TFLITE_METADATA');
    const index = after.bb.readUint32(entry + after.field(entry, 1));
    expect(index).toBe(buffers - 1);
    const data = after.bytesOf(after.element(after.root, 4, index), 0);
    expect(data).toEqual(metadata);
    // The data starts on 16 bytes, as the schema asks of buffers.
    expect(data.byteOffset % 16).toBe(0);
  });

  it('keeps the file identifier in front', () => {
    expect(new TextDecoder().decode(out.subarray(4, 8))).toBe('TFL3');
  });

  it('keeps every old table, buffer and entry as it was', () => {
    expect(after.bb.readUint32(after.root + after.field(after.root, 0))).toBe(before.bb.readUint32(before.root + before.field(before.root, 0)));
    expect(after.vector(after.root, 1).length).toBe(before.vector(before.root, 1).length);
    const graph = (r: ReturnType<typeof reader>) => r.element(r.root, 2, 0);
    for (const slot of [0, 1, 2, 3]) expect(after.vector(graph(after), slot).length).toBe(before.vector(graph(before), slot).length);
    const count = before.vector(before.root, 4).length;
    for (let i = 0; i < count; i += 1) {
      const was = before.bytesOf(before.element(before.root, 4, i), 0);
      const is = after.bytesOf(after.element(after.root, 4, i), 0);
      expect(is).toEqual(was);
      if (was.length > 0) expect((is.byteOffset - was.byteOffset) % 16).toBe(0);
    }
    for (let i = 0; i < before.vector(before.root, 6).length; i += 1) {
      expect(after.text(after.element(after.root, 6, i), 0)).toBe(before.text(before.element(before.root, 6, i), 0));
    }
  });

  it('refuses a model that already carries metadata', () => {
    expect(() => with_model_metadata(out, metadata)).toThrow('already carries metadata');
  });
});
