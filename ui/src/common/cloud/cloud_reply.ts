import { type Fields, fields } from '../record_values';

export const CLOUD_CALL_FAILED = 'Vantorix could not complete the request.';

/**
 * The sentence of a refused backend call's `error`: a text as it stands (trimmed), an object's
 * `message`, else the generic sentence. `special` may name an error of its own first.
 */
export function cloud_error_text(error: unknown, special?: (error: Fields) => string | null): string {
  if (typeof error === 'string' && error.trim() !== '') return error.trim();
  const record = fields(error);
  if (record !== null) {
    const own = special?.(record) ?? null;
    if (own !== null) return own;
    if (typeof record.message === 'string' && record.message.trim() !== '') return record.message.trim();
  }
  return CLOUD_CALL_FAILED;
}

/** The value of an allow-listed backend call's reply {ok, value | error}; a refusal throws its sentence. */
export function cloud_reply_value(reply: unknown, special?: (error: Fields) => string | null): unknown {
  const record = fields(reply);
  if (record?.ok === true) return record.value ?? null;
  throw new Error(cloud_error_text(record?.error, special));
}
