import { useEffect, useState } from 'react';
import type { BackendClient } from './backend_client';

/** A query's state: not asked or pending, answered, or failed with its error. */
export type QueryResult = { readonly status: 'pending' } | { readonly status: 'answered'; readonly answer: unknown } | { readonly status: 'failed'; readonly error: unknown };

const PENDING: QueryResult = { status: 'pending' };

/**
 * Follows a live backend query while `client` is given, with its failure as a value so a view can
 * say what it could not load while the rest keeps working. `again` asks afresh when it changes.
 */
export function useOptionalQuery(client: BackendClient | null, name: string, args: Readonly<Record<string, unknown>> = {}, again: unknown = null): QueryResult {
  const argsText = JSON.stringify(args);
  const key = JSON.stringify([name, argsText, again]);
  const [state, setState] = useState<{ readonly key: string; readonly client: BackendClient | null; readonly result: QueryResult }>({ key, client, result: PENDING });
  useEffect(() => {
    if (client === null) return;
    // An answer of a query that was replaced (another client, arguments or retry) never lands.
    let live = true;
    const stop = client.watch(
      name,
      JSON.parse(argsText) as Record<string, unknown>,
      (answer) => live && setState({ key, client, result: { status: 'answered', answer } }),
      (error) => live && setState({ key, client, result: { status: 'failed', error } }),
    );
    return () => {
      live = false;
      stop();
    };
  }, [client, name, argsText, key]);
  return state.key === key && state.client === client && client !== null ? state.result : PENDING;
}
