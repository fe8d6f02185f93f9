import { is_record } from '../capture_event';
import type { GuideDocument } from '../guide_types';
import { normalize_sop_document } from '../normalize_sop_document';

export const ENVELOPE_FORMAT = 'vantorix.sop/v1';

/** What an export knows about the guide besides its document. */
export interface ExportFacts {
  readonly uid: string;
  readonly revision: number;
  readonly publishedVersion: number | null;
  readonly changeNote?: string;
  readonly now: Date;
}

/** Where the bundle holds its images: asset id → path, and block id → flattened image path. */
export interface EnvelopeImages {
  readonly assets: Readonly<Record<string, string>>;
  readonly blockImages: Readonly<Record<string, string>>;
}

export type ImagesForm = 'flattened' | 'baked';

export interface GuideEnvelope extends EnvelopeImages {
  readonly document: GuideDocument;
  readonly uid?: string;
  readonly images: ImagesForm;
}

const UID = /^[0-9a-f]{32}$/;
const MAP_ENTRIES = 5000;
const MAP_KEY = 200;
const MAP_VALUE = 300;

/** The guide file envelope as `sop.json` holds it: keys in order, two-space indentation, one final line break. */
export function write_guide_envelope(document: GuideDocument, facts: ExportFacts, images: EnvelopeImages): string {
  const flattened = Object.keys(images.blockImages).length > 0;
  const envelope = {
    format: ENVELOPE_FORMAT,
    uid: facts.uid,
    revision: facts.revision,
    publishedVersion: facts.publishedVersion,
    ...(facts.changeNote === undefined || facts.changeNote === '' ? {} : { changeNote: facts.changeNote }),
    exportedAt: facts.now.toISOString(),
    images: flattened ? 'flattened' : 'baked',
    assets: images.assets,
    ...(flattened ? { blockImages: images.blockImages } : {}),
    document,
  };
  return `${JSON.stringify(envelope, null, 2)}\n`;
}

function path_map(value: unknown): Record<string, string> {
  if (!is_record(value)) return {};
  const map: Record<string, string> = {};
  for (const [key, path] of Object.entries(value).slice(0, MAP_ENTRIES)) {
    if (key.length <= MAP_KEY && typeof path === 'string' && path.length <= MAP_VALUE) map[key] = path;
  }
  return map;
}

function parsed(input: unknown): unknown {
  if (typeof input !== 'string') return input;
  try {
    return JSON.parse(input) as unknown;
  } catch {
    return undefined;
  }
}

/**
 * An envelope (or a plain guide document) read from JSON text or a value; null when it is no
 * guide. Only an envelope gives a uid, and only a valid one; only an envelope says "flattened".
 */
export function read_guide_envelope(input: unknown): GuideEnvelope | null {
  const value = parsed(input);
  if (!is_record(value)) return null;
  const isEnvelope = value.format === ENVELOPE_FORMAT || is_record(value.document);
  const document = normalize_sop_document(isEnvelope ? value.document : value);
  if (document === null) return null;
  if (!isEnvelope) return { document, images: 'baked', assets: {}, blockImages: {} };
  return {
    document,
    ...(typeof value.uid === 'string' && UID.test(value.uid) ? { uid: value.uid } : {}),
    images: value.images === 'flattened' ? 'flattened' : 'baked',
    assets: path_map(value.assets),
    blockImages: path_map(value.blockImages),
  };
}
