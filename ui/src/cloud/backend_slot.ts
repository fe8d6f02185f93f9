import type { BackendAuth, BackendClient } from '../common/cloud/backend_client';

/** Asks for an access token, a fresh one when `forceRefreshToken`; null when there is none. */
export type TokenSource = (options: { readonly forceRefreshToken: boolean }) => Promise<string | null>;

/** A backend client with its connection: it signs in through a token source and can be closed. */
export interface BackendConnection extends BackendClient {
  /** Signs in with tokens of `tokens`; `onChange` hears each verdict of the backend. */
  authenticate(tokens: TokenSource, onChange: (authenticated: boolean) => void): void;
  close(): void;
}

/** The client of one backend address and organisation scope, with its sign-in as the backend sees it. */
export interface SlotState {
  readonly url: string;
  readonly tenant: string;
  readonly client: BackendConnection;
  readonly auth: BackendAuth;
}

/**
 * The web view's one backend client, observable by subscription. A client serves exactly one
 * pair of address and scope: another pair closes it and opens a new one, and a verdict of a
 * replaced client changes nothing. Main thread only.
 */
export class BackendSlot {
  #state: SlotState | null = null;
  readonly #listeners = new Set<() => void>();

  constructor(
    private readonly open: (url: string) => BackendConnection,
    private readonly tokens: TokenSource,
  ) {}

  /** The current state; the same object until something changed. */
  readonly current = (): SlotState | null => this.#state;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.#listeners.add(listener);
    return () => void this.#listeners.delete(listener);
  };

  /** Opens a client for the pair unless one serves it already; a refused one is replaced, so a new sign-in tries again. */
  connect(url: string, tenant: string): void {
    const state = this.#state;
    if (state !== null && state.url === url && state.tenant === tenant && state.auth !== 'rejected') return;
    this.close();
    const client = this.open(url);
    this.#publish({ url, tenant, client, auth: 'pending' });
    client.authenticate(this.tokens, (authenticated) => {
      const state = this.#state;
      if (state === null || state.client !== client) return;
      this.#publish({ ...state, auth: authenticated ? 'authenticated' : 'rejected' });
    });
  }

  close(): void {
    const state = this.#state;
    if (state === null) return;
    this.#publish(null);
    state.client.close();
  }

  #publish(state: SlotState | null): void {
    this.#state = state;
    for (const listener of [...this.#listeners]) listener();
  }
}
