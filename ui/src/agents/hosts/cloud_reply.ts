/** The reply of an allow-listed cloud call: its value, or the backend's refusal as one sentence. */
export const COULD_NOT_COMPLETE = 'Vantorix could not complete the request.';

function record(value: unknown): Record<string, unknown> | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

/** The sentence of a refused call's `error`: a text, an object's message, else the general one. */
export function cloud_error_text(error: unknown): string {
  if (typeof error === 'string' && error.trim() !== '') return error.trim();
  const fields = record(error);
  if (fields !== null && typeof fields.message === 'string' && fields.message.trim() !== '') return fields.message.trim();
  return COULD_NOT_COMPLETE;
}

/** `value` of an {ok: true} reply; an {ok: false} one (or anything else) fails with its sentence. */
export function cloud_reply_value(reply: unknown): unknown {
  const fields = record(reply);
  if (fields?.ok === true) return fields.value;
  throw new Error(cloud_error_text(fields?.error));
}
