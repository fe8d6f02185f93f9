/** Makes ids for new annotations: "a", the time in base 36, a running count and 8 random characters. */
export interface AnnotationIds {
  next(): string;
}

function random_part(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID().slice(0, 8);
  let text = '';
  for (let index = 0; index < 8; index += 1) text += Math.floor(Math.random() * 36).toString(36);
  return text;
}

/** A source of ids; the editor keeps one for as long as its page lives, so its count keeps rising. */
export function create_annotation_ids(now: () => number = Date.now): AnnotationIds {
  let made = 0;
  return {
    next() {
      made += 1;
      return `a${now().toString(36)}${made.toString(36)}${random_part()}`;
    },
  };
}

const ID_PATTERN = /^[A-Za-z0-9_-]{1,64}$/;

export function is_valid_annotation_id(value: unknown): value is string {
  return typeof value === 'string' && ID_PATTERN.test(value);
}
