import { error_text } from '../../common/error_text';

export const HOST_FAILED = 'Vantorix could not complete the request';

/**
 * Runs one native command of a host operation: its reply, or an error carrying the core's
 * sentence (the generic one when the failure has none), so a tool reports what went wrong.
 */
export async function call_host_command<Reply>(run: () => Promise<Reply>): Promise<Reply> {
  try {
    return await run();
  } catch (error) {
    throw new Error(error_text(error, HOST_FAILED) || HOST_FAILED);
  }
}

/** A reply that should be a list; anything else counts as none. */
export function list_reply(reply: unknown): unknown[] {
  return Array.isArray(reply) ? reply : [];
}
