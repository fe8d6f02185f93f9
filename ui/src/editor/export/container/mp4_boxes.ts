/** One box of an ISO base media file: where it starts, its whole size and its type. */
export interface Box {
  readonly start: number;
  readonly size: number;
  readonly type: string;
}

export function read_u32(bytes: Uint8Array, at: number): number {
  return ((bytes[at]! << 24) | (bytes[at + 1]! << 16) | (bytes[at + 2]! << 8) | bytes[at + 3]!) >>> 0;
}

export function write_u32(bytes: Uint8Array, at: number, value: number): void {
  bytes[at] = (value >>> 24) & 0xff;
  bytes[at + 1] = (value >>> 16) & 0xff;
  bytes[at + 2] = (value >>> 8) & 0xff;
  bytes[at + 3] = value & 0xff;
}

export function read_type(bytes: Uint8Array, at: number): string {
  return String.fromCharCode(bytes[at]!, bytes[at + 1]!, bytes[at + 2]!, bytes[at + 3]!);
}

export function write_type(bytes: Uint8Array, at: number, type: string): void {
  for (let index = 0; index < 4; index += 1) bytes[at + index] = type.charCodeAt(index);
}

/** The boxes laid end to end from `start` to `end` (32-bit sizes only); null when one does not fit. */
export function parse_boxes(bytes: Uint8Array, start: number, end: number): Box[] | null {
  const boxes: Box[] = [];
  for (let at = start; at < end; ) {
    if (at + 8 > end) return null;
    const size = read_u32(bytes, at);
    if (size < 8 || at + size > end) return null;
    boxes.push({ start: at, size, type: read_type(bytes, at + 4) });
    at += size;
  }
  return boxes;
}

export function child(boxes: readonly Box[], type: string): Box | undefined {
  return boxes.find((box) => box.type === type);
}
