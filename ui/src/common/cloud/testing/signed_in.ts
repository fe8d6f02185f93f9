import type { BackendClient } from '../backend_client';
import type { CloudContextValue } from '../cloud_context';
import { WebSwitchSource } from '../web_switches';
import { ALICE } from './accounts';

/** A cloud context signed in with `client` accepted, on a web application whose switches are `switches`. */
export function signed_in_cloud(client: BackendClient, switches: Record<string, unknown> = {}, patch: Partial<CloudContextValue> = {}): Partial<CloudContextValue> {
  return {
    status: 'signedIn',
    account: ALICE,
    client,
    convexAuth: 'authenticated',
    settings: { webUrl: 'https://app.test', convexUrl: 'https://b.test', organizations: false },
    switches: new WebSwitchSource(async () => ({ ok: true, json: async () => switches })),
    ...patch,
  };
}
