import { Builder } from 'flatbuffers';

// Adds model metadata to a TensorFlow Lite model file, as the segmentation library's image tasks
// need it: a model whose input is a float tensor must say how pixels are normalised. The metadata
// (a flatbuffer of its own, identifier "M001") goes into a new buffer of the model, named by a new
// "TFLITE_METADATA" entry of the model's metadata list.
//
// The model is not rebuilt: flatbuffer references point forwards and are relative, so a new root
// table written in front of the untouched old bytes may refer to every old table, vector and
// string where it lies. The old bytes move by a multiple of 16, keeping their alignment.

const METADATA_NAME = 'TFLITE_METADATA';
const METADATA_IDENTIFIER = 'M001';
const MIN_PARSER_VERSION = '1.0.0';
const OLD_BYTES_ALIGNMENT = 16;

// Fields of the schema's Model table, by slot.
const MODEL_SLOTS = 8;
const VERSION = 0;
const BUFFERS = 4;
const METADATA = 6;
// Union tags of the metadata schema.
const NORMALIZATION_OPTIONS = 1;
const IMAGE_PROPERTIES = 2;
const RGB = 1;

export interface InputNormalization {
  readonly mean: readonly number[];
  readonly std: readonly number[];
}

/** The metadata flatbuffer: one subgraph whose one input is an RGB image normalised by `normalization`. */
export function image_input_metadata(name: string, normalization: InputNormalization): Uint8Array {
  const b = new Builder(256);
  const floats = (values: readonly number[]) => {
    b.startVector(4, values.length, 4);
    for (let i = values.length - 1; i >= 0; i -= 1) b.addFloat32(values[i]!);
    return b.endVector();
  };
  const offsets = (values: readonly number[]) => {
    b.startVector(4, values.length, 4);
    for (let i = values.length - 1; i >= 0; i -= 1) b.addOffset(values[i]!);
    return b.endVector();
  };
  const mean = floats(normalization.mean);
  const std = floats(normalization.std);
  b.startObject(2);
  b.addFieldOffset(0, mean, 0);
  b.addFieldOffset(1, std, 0);
  const options = b.endObject();
  b.startObject(2);
  b.addFieldInt8(0, NORMALIZATION_OPTIONS, 0);
  b.addFieldOffset(1, options, 0);
  const processUnits = offsets([b.endObject()]);
  b.startObject(2);
  b.addFieldInt8(0, RGB, 0);
  const image = b.endObject();
  b.startObject(3);
  b.addFieldInt8(0, IMAGE_PROPERTIES, 0);
  b.addFieldOffset(1, image, 0);
  const content = b.endObject();
  const tensorName = b.createString('image');
  b.startObject(7);
  b.addFieldOffset(0, tensorName, 0);
  b.addFieldOffset(3, content, 0);
  b.addFieldOffset(4, processUnits, 0);
  const inputs = offsets([b.endObject()]);
  b.startObject(8);
  b.addFieldOffset(2, inputs, 0);
  const subgraphs = offsets([b.endObject()]);
  const modelName = b.createString(name);
  const parser = b.createString(MIN_PARSER_VERSION);
  b.startObject(8);
  b.addFieldOffset(0, modelName, 0);
  b.addFieldOffset(3, subgraphs, 0);
  b.addFieldOffset(7, parser, 0);
  b.finish(b.endObject(), METADATA_IDENTIFIER);
  return b.asUint8Array().slice();
}

/** Reads a flatbuffer's table fields: their absolute positions, by slot (absent slots are null). */
function table_fields(view: DataView, table: number): (number | null)[] {
  const vtable = table - view.getInt32(table, true);
  const vtableSize = view.getUint16(vtable, true);
  const fields: (number | null)[] = [];
  for (let slot = 0; 4 + slot * 2 < vtableSize; slot += 1) {
    const at = view.getUint16(vtable + 4 + slot * 2, true);
    fields.push(at === 0 ? null : table + at);
  }
  return fields;
}

const target = (view: DataView, field: number) => field + view.getUint32(field, true);

/** Little-endian bytes written front to back, every reference to a known later position. */
class HeadWriter {
  readonly bytes: number[] = [];
  get size() {
    return this.bytes.length;
  }
  pad(alignment: number, remainder = 0) {
    while (this.bytes.length % alignment !== remainder) this.bytes.push(0);
  }
  u16(value: number) {
    this.bytes.push(value & 0xff, (value >>> 8) & 0xff);
  }
  u32(value: number) {
    for (let i = 0; i < 4; i += 1) this.bytes.push((value >>> (8 * i)) & 0xff);
  }
  u32At(position: number, value: number) {
    for (let i = 0; i < 4; i += 1) this.bytes[position + i] = (value >>> (8 * i)) & 0xff;
  }
  raw(values: ArrayLike<number>) {
    for (let i = 0; i < values.length; i += 1) this.bytes.push(values[i]!);
  }
}

/** Writes a table's vtable and the table's own first word; gives the slot positions to fill. */
function start_table(head: HeadWriter, slots: readonly boolean[]): { table: number; at: (slot: number) => number } {
  head.pad(4);
  const present = slots.map((here, slot) => (here ? slot : -1)).filter((slot) => slot >= 0);
  const tableSize = 4 + present.length * 4;
  const vtableSize = 4 + slots.length * 2;
  // The table follows its vtable, aligned to 4.
  const vtable = head.size;
  const table = vtable + vtableSize + ((4 - (vtableSize % 4)) % 4);
  head.u16(vtableSize);
  head.u16(tableSize);
  const fieldAt = new Map<number, number>();
  for (let slot = 0; slot < slots.length; slot += 1) {
    const index = present.indexOf(slot);
    if (index >= 0) fieldAt.set(slot, 4 + index * 4);
    head.u16(index >= 0 ? 4 + index * 4 : 0);
  }
  head.pad(4);
  head.u32(table - vtable);
  for (let i = 0; i < present.length; i += 1) head.u32(0);
  return { table, at: (slot) => table + fieldAt.get(slot)! };
}

/**
 * The model with `metadata` added as its "TFLITE_METADATA" buffer. Every other table, buffer and
 * metadata entry stays as it was. Refuses a model that already carries such metadata, or whose
 * root table has fields this schema does not know.
 */
export function with_model_metadata(model: Uint8Array, metadata: Uint8Array): Uint8Array {
  const view = new DataView(model.buffer, model.byteOffset, model.byteLength);
  const root = view.getUint32(0, true);
  const fields = table_fields(view, root);
  if (fields.slice(MODEL_SLOTS).some((field) => field !== null)) throw new Error('The model has fields this writer does not know');
  const vectorElements = (slot: number): number[] => {
    const field = fields[slot];
    if (field === null || field === undefined) return [];
    const vector = target(view, field);
    const length = view.getUint32(vector, true);
    return Array.from({ length }, (_, i) => target(view, vector + 4 + i * 4));
  };
  const oldBuffers = vectorElements(BUFFERS);
  const oldMetadata = vectorElements(METADATA);
  const decoder = new TextDecoder();
  for (const entry of oldMetadata) {
    const name = table_fields(view, entry)[0];
    if (name === null || name === undefined) continue;
    const text = target(view, name);
    if (decoder.decode(model.subarray(text + 4, text + 4 + view.getUint32(text, true))) === METADATA_NAME) {
      throw new Error('The model already carries metadata');
    }
  }

  // Pass 1 lays the head out with the old bytes' place unknown; pass 2 writes it with that place.
  const write = (oldStart: number): HeadWriter => {
    const head = new HeadWriter();
    head.u32(0);
    // The file identifier ("TFL3"), which readers check before anything else.
    head.raw(model.subarray(4, 8));
    const slots = Array.from({ length: MODEL_SLOTS }, (_, slot) => slot === BUFFERS || slot === METADATA || (fields[slot] ?? null) !== null);
    const modelTable = start_table(head, slots);
    head.u32At(0, modelTable.table);
    const refer = (from: number, to: number) => head.u32At(from, to - from);
    for (let slot = 0; slot < MODEL_SLOTS; slot += 1) {
      const field = fields[slot];
      if (slot === BUFFERS || slot === METADATA || field === null || field === undefined) continue;
      if (slot === VERSION) head.u32At(modelTable.at(slot), view.getUint32(field, true));
      else refer(modelTable.at(slot), oldStart + target(view, field));
    }
    const vector = (elements: readonly number[]): number[] => {
      head.pad(4);
      head.u32(elements.length);
      const positions = elements.map(() => {
        head.u32(0);
        return head.size - 4;
      });
      elements.forEach((element, i) => element >= 0 && refer(positions[i]!, oldStart + element));
      return positions;
    };
    head.pad(4);
    const buffersVector = head.size;
    const bufferSlots = vector([...oldBuffers, -1]);
    refer(modelTable.at(BUFFERS), buffersVector);
    const metadataVector = head.size;
    const metadataSlots = vector([...oldMetadata, -1]);
    refer(modelTable.at(METADATA), metadataVector);

    const entry = start_table(head, [true, true]);
    refer(metadataSlots.at(-1)!, entry.table);
    head.u32At(entry.at(1), oldBuffers.length);
    head.pad(4);
    refer(entry.at(0), head.size);
    const name = new TextEncoder().encode(METADATA_NAME);
    head.u32(name.length);
    head.raw(name);
    head.raw([0]);

    const buffer = start_table(head, [true]);
    refer(bufferSlots.at(-1)!, buffer.table);
    head.pad(16, 12);
    refer(buffer.at(0), head.size);
    head.u32(metadata.length);
    head.raw(metadata);
    head.pad(OLD_BYTES_ALIGNMENT);
    return head;
  };
  const oldStart = write(0).size;
  const head = write(oldStart);
  if (head.size !== oldStart) throw new Error('The model head changed size between passes');
  const out = new Uint8Array(oldStart + model.length);
  out.set(head.bytes, 0);
  out.set(model, oldStart);
  return out;
}
