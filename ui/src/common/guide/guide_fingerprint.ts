import { normalize_sop_document } from './normalize_sop_document';

const hex8 = (value: number) => (value >>> 0).toString(16).padStart(8, '0');

/**
 * The cyrb53 hash (seed 0) of a text over its UTF-16 code units, as 16 lower-case hexadecimal
 * digits: the second 32-bit half, then the first. Its low 53 bits are cyrb53's usual number.
 */
export function cyrb53_hex(text: string): string {
  let h1 = 0xdeadbeef;
  let h2 = 0x41c6ce57;
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    h1 = Math.imul(h1 ^ unit, 2654435761);
    h2 = Math.imul(h2 ^ unit, 1597334677);
  }
  h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507) ^ Math.imul(h2 ^ (h2 >>> 13), 3266489909);
  h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507) ^ Math.imul(h1 ^ (h1 >>> 13), 3266489909);
  return hex8(h2) + hex8(h1);
}

/**
 * What a save records of the document it sent, so that a later look can tell whether the guide
 * changed since its last upload: the hash of the document as the reader normalises it (the
 * value itself when it does not read as a guide).
 */
export function guide_fingerprint(document: unknown): string {
  return cyrb53_hex(JSON.stringify(normalize_sop_document(document) ?? document) ?? 'undefined');
}
