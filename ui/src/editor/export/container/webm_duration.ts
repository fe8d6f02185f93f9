import { concat_bytes } from '../../../common/concat_bytes';

const EBML_HEADER = 0x1a45dfa3;
const SEGMENT = 0x18538067;
const INFO = 0x1549a966;
const TIMECODE_SCALE = 0x2ad7b1;
const DURATION = 0x4489;
const CLUSTER = 0x1f43b675;
const SEEK_HEAD = 0x114d9b74;
const CUES = 0x1c53bb6b;

const READ_BYTES = 1_048_576;
const DEFAULT_TIMECODE_SCALE = 1_000_000;

export type WebmSkipReason = 'bad-duration' | 'not-webm' | 'no-cluster' | 'no-info' | 'has-duration' | 'has-index';

export type WebmDurationPlan =
  | { readonly kind: 'rewrite'; readonly header: Uint8Array<ArrayBuffer>; readonly tailOffset: number }
  | { readonly kind: 'skip'; readonly reason: WebmSkipReason };

interface Element {
  readonly id: number;
  readonly start: number;
  readonly dataStart: number;
  /** null when the size is unknown. */
  readonly size: number | null;
}

function read_element(bytes: Uint8Array, at: number): Element | null {
  const first = bytes[at];
  if (first === undefined || first === 0) return null;
  const idLength = Math.clz32(first) - 23;
  if (idLength > 4 || at + idLength > bytes.length) return null;
  let id = 0;
  for (let index = 0; index < idLength; index += 1) id = id * 256 + bytes[at + index]!;
  const sizeAt = at + idLength;
  const sizeFirst = bytes[sizeAt];
  if (sizeFirst === undefined || sizeFirst === 0) return null;
  const sizeLength = Math.clz32(sizeFirst) - 23;
  if (sizeLength > 8 || sizeAt + sizeLength > bytes.length) return null;
  let size = sizeFirst & (0xff >> sizeLength);
  let allOnes = size === 0xff >> sizeLength;
  for (let index = 1; index < sizeLength; index += 1) {
    const byte = bytes[sizeAt + index]!;
    size = size * 256 + byte;
    allOnes &&= byte === 0xff;
  }
  return { id, start: at, dataStart: sizeAt + sizeLength, size: allOnes ? null : size };
}

function end_of(element: Element): number {
  return element.dataStart + (element.size ?? 0);
}

function size_bytes(value: number | null): Uint8Array<ArrayBuffer> {
  const out = new Uint8Array(8);
  out[0] = 0x01;
  if (value === null) {
    out.fill(0xff, 1);
    return out;
  }
  let rest = value;
  for (let index = 7; index >= 1; index -= 1) {
    out[index] = rest % 256;
    rest = Math.floor(rest / 256);
  }
  return out;
}

function read_float(bytes: Uint8Array, element: Element): number | null {
  const view = new DataView(bytes.buffer, bytes.byteOffset + element.dataStart, element.size ?? 0);
  if (element.size === 4) return view.getFloat32(0);
  if (element.size === 8) return view.getFloat64(0);
  return null;
}

function read_unsigned(bytes: Uint8Array, element: Element): number {
  let value = 0;
  for (let index = 0; index < (element.size ?? 0); index += 1) value = value * 256 + bytes[element.dataStart + index]!;
  return value;
}

/** How to write a duration into the head of a recorder's WebM, or why not to. */
export function plan_webm_duration(bytes: Uint8Array, durationMs: number): WebmDurationPlan {
  if (!Number.isFinite(durationMs) || durationMs <= 0) return { kind: 'skip', reason: 'bad-duration' };
  const ebml = read_element(bytes, 0);
  if (ebml === null || ebml.id !== EBML_HEADER || ebml.size === null) return { kind: 'skip', reason: 'not-webm' };
  const segment = read_element(bytes, end_of(ebml));
  if (segment === null || segment.id !== SEGMENT) return { kind: 'skip', reason: 'not-webm' };

  const kept: Element[] = [];
  let cluster: Element | null = null;
  for (let at = segment.dataStart; at < bytes.length; ) {
    const element = read_element(bytes, at);
    if (element === null) break;
    if (element.id === CLUSTER) {
      cluster = element;
      break;
    }
    if (element.size === null) break;
    kept.push(element);
    at = end_of(element);
  }
  if (cluster === null) return { kind: 'skip', reason: 'no-cluster' };
  const info = kept.find((element) => element.id === INFO);
  if (info === undefined || end_of(info) > bytes.length) return { kind: 'skip', reason: 'no-info' };

  const infoChildren: Element[] = [];
  for (let at = info.dataStart; at < end_of(info); ) {
    const element = read_element(bytes, at);
    if (element === null || element.size === null || end_of(element) > end_of(info)) break;
    infoChildren.push(element);
    at = end_of(element);
  }
  const scaleElement = infoChildren.find((element) => element.id === TIMECODE_SCALE);
  const scale = (scaleElement !== undefined ? read_unsigned(bytes, scaleElement) : 0) || DEFAULT_TIMECODE_SCALE;
  const value = (durationMs * 1_000_000) / scale;

  const durations = infoChildren.filter((element) => element.id === DURATION);
  const sized = durations.find((element) => element.size === 4 || element.size === 8);
  if (sized !== undefined) {
    if ((read_float(bytes, sized) ?? 0) > 0) return { kind: 'skip', reason: 'has-duration' };
    const header = bytes.slice(0, end_of(sized));
    const view = new DataView(header.buffer, sized.dataStart, sized.size!);
    if (sized.size === 4) view.setFloat32(0, value);
    else view.setFloat64(0, value);
    return { kind: 'rewrite', header, tailOffset: end_of(sized) };
  }
  if (kept.some((element) => element.id === SEEK_HEAD || element.id === CUES)) return { kind: 'skip', reason: 'has-index' };

  const duration = new Uint8Array(11);
  duration.set([0x44, 0x89, 0x88]);
  new DataView(duration.buffer).setFloat64(3, value);
  const infoContent = concat_bytes([
    ...infoChildren.filter((element) => element.id !== DURATION).map((element) => bytes.subarray(element.start, end_of(element))),
    duration,
  ]);
  const rebuiltInfo = concat_bytes([new Uint8Array([0x15, 0x49, 0xa9, 0x66]), size_bytes(infoContent.length), infoContent]);
  const children = kept.map((element) => (element === info ? rebuiltInfo : bytes.subarray(element.start, end_of(element))));
  const oldLength = cluster.start - segment.dataStart;
  const newLength = children.reduce((sum, piece) => sum + piece.length, 0);
  const header = concat_bytes([
    bytes.subarray(0, end_of(ebml)),
    new Uint8Array([0x18, 0x53, 0x80, 0x67]),
    size_bytes(segment.size === null ? null : segment.size + newLength - oldLength),
    ...children,
  ]);
  return { kind: 'rewrite', header, tailOffset: cluster.start };
}

/** The recorder's WebM with its duration written in; the file unchanged whenever that cannot be done. */
export async function repair_webm_duration(file: Blob, durationMs: number): Promise<Blob> {
  try {
    if (file.size === 0 || !file.type.includes('webm')) return file;
    const head = new Uint8Array(await file.slice(0, READ_BYTES).arrayBuffer());
    const plan = plan_webm_duration(head, durationMs);
    if (plan.kind === 'skip') return file;
    return new Blob([plan.header, file.slice(plan.tailOffset)], { type: file.type });
  } catch {
    // The repair only improves the file: a file it cannot read is still the user's export.
    return file;
  }
}
