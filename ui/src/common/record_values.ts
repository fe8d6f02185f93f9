/**
 * Readers of values that arrive from outside the interface (replies, event payloads, stored text):
 * each gives the value when it has the wanted type and null otherwise.
 */

export type Fields = Readonly<Record<string, unknown>>;

/** A plain object's members; null for arrays and anything else. */
export function fields(value: unknown): Fields | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Fields) : null;
}

export function is_record(value: unknown): value is Record<string, unknown> {
  return fields(value) !== null;
}

export function finite_number(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

export function text(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

export function non_empty_text(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

/** A finite number that is not negative: a size, a time, a revision. */
export function count(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : null;
}

export function list(value: unknown): readonly unknown[] {
  return Array.isArray(value) ? value : [];
}

/** The objects of a list, each read by `read`; elements it refuses (null) are left out. */
export function read_records<T>(value: unknown, read: (record: Fields) => T | null): readonly T[] {
  return list(value).flatMap((element) => {
    const record = fields(element);
    const read_value = record === null ? null : read(record);
    return read_value === null ? [] : [read_value];
  });
}
