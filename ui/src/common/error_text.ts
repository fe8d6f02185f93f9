const DEFAULT_FALLBACK = 'Something went wrong';

/**
 * The text to show for a failed command: the core's sentence as it stands, an error's message, or
 * the caller's fallback for anything else.
 */
export function error_text(error: unknown, fallback: string = DEFAULT_FALLBACK): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return fallback;
}

function nonBlank(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const trimmed = value.trim();
  return trimmed === '' ? null : trimmed;
}

/**
 * The text to show for a failed call of the interface's own backend client. Only the backend's
 * application errors carry a sentence meant for the user; a transport or programming error's
 * message is technical and never shown.
 */
export function backend_error_text(error: unknown, fallback: string): string {
  if (!(error instanceof Error) || error.name !== 'ConvexError' || !('data' in error)) return fallback;
  return data_text(error.data) ?? fallback;
}

/** A backend error's data as a sentence: a non-blank text, or its non-blank `message`. */
function data_text(data: unknown): string | null {
  return typeof data === 'object' && data !== null && 'message' in data ? nonBlank(data.message) : nonBlank(data);
}

const THROWN = 'Uncaught Error: ';

/**
 * The sentence of a failed backend function as the backend reported it: its error data when that
 * reads as a sentence, else its error message without the client library's decoration
 * ("[CONVEX M(name)] … Called by client"), the request id, the stack trace and the "Uncaught
 * Error: " of the function that threw; the fallback when nothing is left.
 */
export function backend_failure_text(message: string, data: unknown, fallback: string): string {
  const fromData = data_text(data);
  if (fromData !== null) return fromData;
  let text = message.replace(/^\[CONVEX [A-Z]+\([^)]*\)\] /, '').replace(/\n {2}Called by client$/, '');
  const stack = text.indexOf('\n    at ');
  if (stack !== -1) text = text.slice(0, stack);
  const thrown = text.lastIndexOf(THROWN);
  if (thrown !== -1) text = text.slice(thrown + THROWN.length);
  text = (text.split('\n')[0] ?? '').replace(/^\[Request ID: [^\]]*\] /, '');
  return nonBlank(text) ?? fallback;
}
