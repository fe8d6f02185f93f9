import { type Account, read_account, SIGNED_OUT } from '../common/cloud/account';
import type { CloudStatus } from '../common/cloud/cloud_context';

export interface AccountState {
  /** Null until the core has said. */
  readonly account: Account | null;
  readonly checking: boolean;
}

export type AccountAction =
  /** A reply of `account` or `refresh_account`, or a "vantorix-account" payload. */
  | { readonly type: 'answered'; readonly reply: unknown }
  /** The core could not say: an unknown account counts as signed out, so nothing waits for ever. */
  | { readonly type: 'failed' }
  | { readonly type: 'checking' }
  | { readonly type: 'checked' };

export const INITIAL_ACCOUNT_STATE: AccountState = { account: null, checking: false };

export function account_reducer(state: AccountState, action: AccountAction): AccountState {
  switch (action.type) {
    case 'answered':
      // An empty reply is "not signed in".
      return { ...state, account: read_account(action.reply) ?? SIGNED_OUT };
    case 'failed':
      return state.account === null ? { ...state, account: SIGNED_OUT } : state;
    case 'checking':
      return { ...state, checking: true };
    case 'checked':
      return { ...state, checking: false };
  }
}

export function cloud_status({ account, checking }: AccountState): CloudStatus {
  if (account?.signedIn === true) return 'signedIn';
  return account === null || checking ? 'checking' : 'signedOut';
}
