import { unzipSync } from 'fflate';
import { read_guide_envelope, type GuideEnvelope } from './guide_envelope';

export const FILE_TOO_LARGE = 'This file is too large to import.';
export const ZIP_NOT_READ = 'This zip could not be read.';
export const ZIP_WITHOUT_ENVELOPE = 'This zip has no sop.json. Export the guide from Vantorix again.';
export const ZIP_ENVELOPE_NOT_GUIDE = 'The sop.json in this zip is not a Vantorix guide.';
export const NOT_A_GUIDE = 'This is not a Vantorix guide. Choose a .zip exported from Vantorix or a sop.json.';

const MAX_FILE_BYTES = 1_073_741_824;

/**
 * What reading a zip may cost, whatever the file's own size: a small archive can declare entries
 * that inflate to far more, so entries are counted and inflated sizes summed before inflating.
 */
export interface ZipLimits {
  readonly entries: number;
  readonly inflatedBytes: number;
}

export const DEFAULT_ZIP_LIMITS: ZipLimits = { entries: 20_000, inflatedBytes: 2_147_483_648 };

export interface GuideFile {
  readonly envelope: GuideEnvelope;
  /** The files of the bundle that the envelope names, by their path in the zip; empty for a lone sop.json. */
  readonly files: ReadonlyMap<string, Uint8Array>;
  /** The folder of the bundle that holds the envelope, "" at its top or for a lone sop.json. */
  readonly folder: string;
}

const is_envelope_path = (name: string) => name === 'sop.json' || name.endsWith('/sop.json');
const is_skipped = (name: string) => name.startsWith('__MACOSX/') || name.endsWith('/');

/** A path of the envelope resolved against the envelope's folder: "." dropped, ".." removes one segment. */
export function bundle_path(folder: string, relative: string): string {
  const segments: string[] = [];
  for (const part of `${folder}${relative}`.split('/')) {
    if (part === '' || part === '.') continue;
    if (part === '..') segments.pop();
    else segments.push(part);
  }
  return segments.join('/');
}

class OverBudget extends Error {}

/** What one read of a zip has inflated so far, summed over its passes. */
interface Spent {
  inflatedBytes: number;
}

/**
 * Inflates the entries `wanted` names, and no other. Sizes are those the entries declare, which
 * is what the inflater allocates for them, so nothing past the limits is ever allocated.
 */
function inflate_entries(bytes: Uint8Array, wanted: (name: string) => boolean, spent: Spent, limits: ZipLimits): Record<string, Uint8Array> {
  let listed = 0;
  return unzipSync(bytes, {
    filter: (file) => {
      listed += 1;
      if (listed > limits.entries) throw new OverBudget();
      if (is_skipped(file.name) || !wanted(file.name)) return false;
      spent.inflatedBytes += file.originalSize;
      if (spent.inflatedBytes > limits.inflatedBytes) throw new OverBudget();
      return true;
    },
  });
}

function read_zip(bytes: Uint8Array, limits: ZipLimits): GuideFile {
  const spent: Spent = { inflatedBytes: 0 };
  let candidates: Record<string, Uint8Array>;
  try {
    candidates = inflate_entries(bytes, is_envelope_path, spent, limits);
  } catch {
    throw new Error(ZIP_NOT_READ);
  }
  const names = Object.keys(candidates).sort((a, b) => a.length - b.length || (a < b ? -1 : 1));
  const chosen = names[0];
  if (chosen === undefined) throw new Error(ZIP_WITHOUT_ENVELOPE);
  const envelope = read_guide_envelope(new TextDecoder().decode(candidates[chosen]));
  if (envelope === null) throw new Error(ZIP_ENVELOPE_NOT_GUIDE);
  const folder = chosen.slice(0, chosen.length - 'sop.json'.length);
  const named = new Set([...Object.values(envelope.assets), ...Object.values(envelope.blockImages)].map((p) => bundle_path(folder, p)));
  let images: Record<string, Uint8Array>;
  try {
    images = inflate_entries(bytes, (name) => named.has(name), spent, limits);
  } catch {
    throw new Error(ZIP_NOT_READ);
  }
  return { envelope, files: new Map(Object.entries(images)), folder };
}

/** A guide read from a bundle exported here or from a lone sop.json; rejects with the user's sentence. */
export async function read_guide_file(file: Blob, limits: ZipLimits = DEFAULT_ZIP_LIMITS): Promise<GuideFile> {
  if (file.size > MAX_FILE_BYTES) throw new Error(FILE_TOO_LARGE);
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (bytes[0] === 0x50 && bytes[1] === 0x4b) return read_zip(bytes, limits);
  const envelope = read_guide_envelope(new TextDecoder().decode(bytes));
  if (envelope === null) throw new Error(NOT_A_GUIDE);
  return { envelope, files: new Map(), folder: '' };
}
