import type { BackendAuth } from './backend_client';
import type { CloudStatus } from './cloud_context';
import type { CloudState } from './cloud_state_panel';
import { PLACES } from '../platform_names';

/** What a cloud gate shows: its children, or a panel with or without the sign-in button. */
export type GateView =
  | { readonly kind: 'open' }
  | {
      readonly kind: 'panel';
      readonly state: CloudState;
      readonly title: string;
      readonly body: string;
      readonly offersSignIn: boolean;
    };

export interface GateInput {
  readonly hasClient: boolean;
  readonly convexAuth: BackendAuth;
  readonly status: CloudStatus;
}

/** The first rule that holds, with `reason` completing the sentences ("to see views and shares …"). */
export function cloud_gate_view({ hasClient, convexAuth, status }: GateInput, reason: string): GateView {
  if (hasClient && convexAuth === 'authenticated') return { kind: 'open' };
  if (hasClient && convexAuth === 'rejected') {
    return {
      kind: 'panel',
      state: 'expired',
      title: 'Sign in to Vantorix again',
      body: `Your Vantorix sign-in has ended. Sign in again ${reason}.`,
      offersSignIn: true,
    };
  }
  if (status === 'signedIn') {
    return { kind: 'panel', state: 'connecting', title: 'Connecting to Vantorix…', body: 'Loading your workspace.', offersSignIn: false };
  }
  if (status === 'checking') {
    return {
      kind: 'panel',
      state: 'checking',
      title: 'Checking your Vantorix sign-in…',
      body: 'This takes a few seconds the first time.',
      offersSignIn: true,
    };
  }
  return {
    kind: 'panel',
    state: 'signed-out',
    title: 'Sign in to Vantorix',
    body: `Sign in ${reason}. Everything on ${PLACES.this_computer} keeps working without an account.`,
    offersSignIn: true,
  };
}
