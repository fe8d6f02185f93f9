/**
 * What the interface needs of a backend client: live queries and mutations of backend functions
 * named "module:function". The backend's own client library implements it; tests give a fake.
 */
export interface BackendClient {
  /**
   * Runs the query and calls `onAnswer` with its first and every later answer, or `onError` once
   * when it fails. Gives back the function that stops it.
   */
  watch(
    name: string,
    args: Readonly<Record<string, unknown>>,
    onAnswer: (answer: unknown) => void,
    onError: (error: unknown) => void,
  ): () => void;
  mutation(name: string, args: Readonly<Record<string, unknown>>): Promise<unknown>;
  action(name: string, args: Readonly<Record<string, unknown>>): Promise<unknown>;
}

/** The client's sign-in: "authenticated", "rejected", or "pending" until the backend has said. */
export type BackendAuth = 'authenticated' | 'rejected' | 'pending';
