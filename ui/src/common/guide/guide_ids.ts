const BLOCK_ID = /^[A-Za-z0-9_-]{1,64}$/;
const ASSET_ID = /^[A-Za-z0-9._:;/-]{1,200}$/;
const VIDEO_ID = /^[A-Za-z0-9_;-]{1,64}$/;
const COLOUR = /^#(?:[0-9a-f]{3}|[0-9a-f]{6})$/i;

export type IdPrefix = 'step' | 'text' | 'callout' | 'header' | 'image' | 'video' | 'q' | 'redact';

/** A block, question or redaction id: 1 to 64 ASCII letters, digits, "_" and "-". */
export function is_block_id(value: unknown): value is string {
  return typeof value === 'string' && BLOCK_ID.test(value);
}

export function is_asset_id(value: unknown): value is string {
  return typeof value === 'string' && ASSET_ID.test(value);
}

export function is_video_id(value: unknown): value is string {
  return typeof value === 'string' && VIDEO_ID.test(value);
}

/** "#" and 3 or 6 hexadecimal digits, lower-cased; null for anything else. */
export function read_colour(value: unknown): string | null {
  return typeof value === 'string' && COLOUR.test(value) ? value.toLowerCase() : null;
}

/** "{prefix}-" and 12 lower-case hexadecimal digits from random bytes. */
export function new_block_id(prefix: string = 'b'): string {
  const bytes = crypto.getRandomValues(new Uint8Array(6));
  return `${prefix}-${Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('')}`;
}
