import { ConvexClient } from 'convex/browser';
import { makeFunctionReference } from 'convex/server';
import { backend_failure_text } from '../common/error_text';
import type { BackendConnection, TokenSource } from './backend_slot';

const FAILED = 'Vantorix request failed';

/** The backend's failure as an error whose message is its sentence; its data stays on it. */
function failure(error: unknown): Error {
  if (!(error instanceof Error)) return new Error(FAILED);
  const data: unknown = 'data' in error ? error.data : undefined;
  const translated = new Error(backend_failure_text(error.message, data, FAILED));
  translated.name = error.name;
  if (data !== undefined) Object.assign(translated, { data });
  return translated;
}

/**
 * A client of the backend deployment at `url`, over its live sync connection: queries are
 * subscriptions by function path, mutations reject with the backend's sentence.
 */
export function open_convex_backend(url: string): BackendConnection {
  const client = new ConvexClient(url, { skipConvexDeploymentUrlCheck: true, unsavedChangesWarning: false });
  return {
    watch: (name, args, onAnswer, onError) => client.onUpdate(makeFunctionReference<'query'>(name), { ...args }, onAnswer, (error) => onError(failure(error))),
    mutation: (name, args) => client.mutation(makeFunctionReference<'mutation'>(name), { ...args }).catch((error: unknown) => Promise.reject(failure(error))),
    action: (name, args) => client.action(makeFunctionReference<'action'>(name), { ...args }).catch((error: unknown) => Promise.reject(failure(error))),
    authenticate: (tokens: TokenSource, onChange) => client.setAuth(tokens, onChange),
    close: () => void client.close(),
  };
}
