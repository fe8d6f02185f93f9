import { createContext, useContext } from 'react';
import type { Account } from './account';
import type { BackendAuth, BackendClient } from './backend_client';
import type { CloudSettings } from './cloud_settings';
import type { OrgOnlyLatch } from './org_only_latch';
import type { WebSwitchSource } from './web_switches';

/** "signedIn" by the account; "checking" while it is unknown or being refreshed; else "signedOut". */
export type CloudStatus = 'signedIn' | 'checking' | 'signedOut';

/** The cloud context of the main window, provided by the cloud's provider around every screen. */
export interface CloudContextValue {
  readonly status: CloudStatus;
  readonly account: Account | null;
  readonly settings: CloudSettings | null;
  /** The backend client of the current organisation scope, or null. */
  readonly client: BackendClient | null;
  readonly convexAuth: BackendAuth;
  /** Starts the sign-in; a failure is shown as a notification. */
  readonly signIn: () => void;
  /** Signs out; rejects with the core's sentence. */
  readonly signOut: () => Promise<unknown>;
  /** Opens a path of the web application in the browser; nothing without a web address. */
  readonly openWeb: (path: string) => void;
  /** The web applications' switches, shared by the whole window. */
  readonly switches: WebSwitchSource;
  /** The window's one flag of the automatic organisation switch. */
  readonly orgOnlyLatch: OrgOnlyLatch;
}

export const CloudContext = createContext<CloudContextValue | null>(null);

export function useCloud(): CloudContextValue {
  const cloud = useContext(CloudContext);
  if (cloud === null) throw new Error('useCloud needs a CloudProvider');
  return cloud;
}

/** Signed in as the backend sees it: a client whose sign-in the backend has accepted. */
export function backend_ready(cloud: Pick<CloudContextValue, 'client' | 'convexAuth'>): boolean {
  return cloud.client !== null && cloud.convexAuth === 'authenticated';
}
