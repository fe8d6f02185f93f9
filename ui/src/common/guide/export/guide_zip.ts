import { zipSync, type Zippable } from 'fflate';

/** One file of a bundle: texts are deflated, picture bytes (already compressed) are stored. */
export interface BundleEntry {
  readonly path: string;
  readonly bytes: Uint8Array;
  readonly kind: 'text' | 'image';
}

// The zip format's clock starts in 1980; the first of February keeps every time zone inside it.
const EARLIEST_ZIP_TIME = Date.UTC(1980, 1, 1);
const TEXT_LEVEL = 6;

/** The entries zipped in their order, each carrying the export time (not before 1 February 1980). */
export function zip_bundle(entries: readonly BundleEntry[], now: Date): Uint8Array<ArrayBuffer> {
  const mtime = new Date(Math.max(now.getTime(), EARLIEST_ZIP_TIME));
  const files: Zippable = {};
  for (const entry of entries) files[entry.path] = [entry.bytes, { level: entry.kind === 'text' ? TEXT_LEVEL : 0, mtime }];
  return zipSync(files) as Uint8Array<ArrayBuffer>;
}

export const text_bytes = (text: string): Uint8Array => new TextEncoder().encode(text);
