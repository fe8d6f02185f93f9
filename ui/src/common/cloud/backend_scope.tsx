import { createContext, type ReactNode, useContext, useEffect, useState } from 'react';
import type { BackendClient } from './backend_client';
import { useCloud } from './cloud_context';

const BackendClientContext = createContext<BackendClient | null>(null);

/** Draws its children inside the backend client's scope when a client exists, else nothing. */
export function BackendScope({ children }: { readonly children: ReactNode }) {
  const { client } = useCloud();
  if (client === null) return null;
  return <BackendClientContext.Provider value={client}>{children}</BackendClientContext.Provider>;
}

export function useBackendClient(): BackendClient {
  const client = useContext(BackendClientContext);
  if (client === null) throw new Error('useBackendClient is used outside a BackendScope');
  return client;
}

type QueryState = { readonly key: string; readonly answer?: unknown; readonly error?: unknown };

/**
 * The latest answer of a live backend query, undefined until the first arrives. A failed query
 * throws its error while drawing, for the nearest boundary to catch.
 */
export function useBackendQuery(name: string, args: Readonly<Record<string, unknown>> = {}): unknown {
  const client = useBackendClient();
  // The arguments by value, so a caller may pass a new object on every draw.
  const argsText = JSON.stringify(args);
  const key = `${name} ${argsText}`;
  const [state, setState] = useState<QueryState>({ key });
  useEffect(() => {
    const queryKey = `${name} ${argsText}`;
    return client.watch(
      name,
      JSON.parse(argsText) as Record<string, unknown>,
      (answer) => setState({ key: queryKey, answer }),
      (error) => setState({ key: queryKey, error: error ?? new Error(`${name} failed`) }),
    );
  }, [client, name, argsText]);
  if (state.key !== key) return undefined;
  if ('error' in state) throw state.error;
  return state.answer;
}
