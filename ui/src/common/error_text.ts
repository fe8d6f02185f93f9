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
  const data: unknown = error.data;
  const text = typeof data === 'object' && data !== null && 'message' in data ? nonBlank(data.message) : nonBlank(data);
  return text ?? fallback;
}
