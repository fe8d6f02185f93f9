const LONGEST = 500;
const INTERRUPTED = 'The connection was interrupted. Check your connection and try again.';
const STORAGE = 'The app could not reach its private media storage. Ask the app owner to check its setup, then try again.';
const NOT_COMPLETED = 'This action could not be completed. Refresh the page and try again.';

function message_of(error: unknown): string {
  if (typeof error === 'string') return error;
  return error instanceof Error ? error.message : '';
}

/**
 * The sentence for a failed button or form of the cloud screens: the backend's own sentence when
 * it sent one, a plain word for broken connections and storage set-ups, and never a programming
 * error's message.
 */
export function action_failure_text(error: unknown): string {
  const data: unknown = typeof error === 'object' && error !== null && 'data' in error ? error.data : undefined;
  if (typeof data === 'string' && data.trim() !== '') return data.slice(0, LONGEST);
  const message = message_of(error);
  if (/Failed to fetch|NetworkError|fetch failed/i.test(message)) return INTERRUPTED;
  if (/AccessDenied|InvalidAccessKeyId|SignatureDoesNotMatch|CredentialsProviderError/.test(message)) return STORAGE;
  const thrown = /Uncaught (?:ConvexError|Error):\s+([^\n]*)/.exec(message);
  if (thrown !== null) return (thrown[1] ?? '').slice(0, LONGEST);
  if (message.trim() === '' || /TypeError|ReferenceError|Server ?Error/.test(message)) return NOT_COMPLETED;
  return (message.split('\n')[0] ?? '').slice(0, LONGEST);
}
