import type { GuideDocument } from '../../common/guide/guide_types';

// The argument checks every guide tool shares, each refusing with the sentence the agent reads.

export function required_text(args: Readonly<Record<string, unknown>>, name: string): string {
  const value = args[name];
  const text = typeof value === 'string' ? value.trim() : '';
  if (text === '') throw new Error(`${name} is required.`);
  return text;
}

/** An optional text argument, trimmed; absent when it is not a non-empty text. */
export function optional_text(value: unknown): string | undefined {
  const text = typeof value === 'string' ? value.trim() : '';
  return text === '' ? undefined : text;
}

export const is_whole_number = (value: unknown): value is number => typeof value === 'number' && Number.isInteger(value) && value >= 0;

/** The revision the agent read, or null when none was given. */
export function expected_revision(value: unknown): number | null {
  if (value === undefined || value === null) return null;
  if (!is_whole_number(value)) throw new Error('expectedRevision must be the revision number from sop_get.');
  return value;
}

/** A source time, or null when none was given. */
export function time_ms(value: unknown, name: string): number | null {
  if (value === undefined || value === null) return null;
  if (typeof value !== 'number' || !Number.isFinite(value) || value < 0) throw new Error(`${name} must be a time in milliseconds, 0 or more.`);
  return value;
}

/** Where new blocks go: after a block of the guide, first (null) or at the end (absent). */
export function after_block(document: GuideDocument, value: unknown): string | null | undefined {
  if (value === undefined) return undefined;
  if (value === null) return null;
  if (typeof value !== 'string' || !document.blocks.some((block) => block.id === value)) {
    throw new Error('after is not a block of this guide. Read it again with sop_get.');
  }
  return value;
}

/** An optional list of ids, or null when it was not given. */
export function id_list(value: unknown, name: string): ReadonlySet<string> | null {
  if (value === undefined || value === null) return null;
  if (!Array.isArray(value) || !value.every((id) => typeof id === 'string')) throw new Error(`${name} must be an array of ids from sop_get pendingBlurs.`);
  return new Set(value as string[]);
}
