import { type ReactNode, useCallback, useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import { tenant_scope_key } from '../common/cloud/account';
import { CloudContext, type CloudContextValue } from '../common/cloud/cloud_context';
import { type CloudSettings, keep_cloud_settings, read_cloud_settings } from '../common/cloud/cloud_settings';
import { OrgOnlyLatch } from '../common/cloud/org_only_latch';
import { type HostAdapter, save_file_through } from '../common/cloud/host_adapter';
import { join_web_address, trim_web_address } from '../common/cloud/web_address';
import type { WebSwitchSource } from '../common/cloud/web_switches';
import { error_text } from '../common/error_text';
import { toast } from '../common/ui/toast';
import { useWindowServices } from '../desktop/window_context';
import { cloud_status } from './account_state';
import { type BackendConnection, BackendSlot, type TokenSource } from './backend_slot';
import { open_convex_backend } from './convex_backend';
import { useAccount } from './use_account';

const BROWSER_FAILED = 'Could not open the browser';
const SIGN_IN_WINDOW_FAILED = 'Could not open the sign-in window';

export interface CloudProviderProps {
  /** The current screen's name: the connection settings are read again on every change. */
  readonly screen: string;
  /** Registers the router's handler of web routes, or clears it with null. */
  readonly setWebRouteHandler: (handler: ((path: string) => void) | null) => void;
  /** Opens an address in the user's browser. */
  readonly openAddress: (address: string) => Promise<unknown>;
  readonly switches: WebSwitchSource;
  /** Stills of a cloud recording, for the screens that picture a moment of one. */
  readonly openStillGrabber?: HostAdapter['openStillGrabber'];
  /** Opens a backend client for an address; the backend's own client unless a test gives another. */
  readonly openBackend?: (url: string) => BackendConnection;
  readonly children: ReactNode;
}

/**
 * The main window's cloud context: the account, the connection settings, the web application's
 * address for web routes and the backend client of the current organisation scope, null until
 * one is open for the current address and scope.
 */
export function CloudProvider({ screen, setWebRouteHandler, openAddress, switches, openStillGrabber, openBackend = open_convex_backend, children }: CloudProviderProps) {
  const { desktop_api } = useWindowServices();
  const { account, checking, signOut } = useAccount();
  const status = cloud_status({ account, checking });
  const tenant = tenant_scope_key(account);
  const [settings, setSettings] = useState<CloudSettings | null>(null);
  const [slot] = useState(() => {
    // A failed or empty answer leaves the client signed out, which it reports as rejected.
    const tokens: TokenSource = ({ forceRefreshToken }) =>
      desktop_api.cloudToken(forceRefreshToken).then(
        (token) => (typeof token === 'string' && token !== '' ? token : null),
        () => null,
      );
    return new BackendSlot(openBackend, tokens);
  });
  const backend = useSyncExternalStore(slot.subscribe, slot.current);
  const [orgOnlyLatch] = useState(() => new OrgOnlyLatch());

  useEffect(() => {
    let live = true;
    desktop_api.getSettings().then(
      (reply) => {
        const next = read_cloud_settings(reply);
        if (live && next !== null) setSettings((earlier) => keep_cloud_settings(earlier, next));
      },
      // Without settings there is no web address: web routes are dropped and cloud parts gated.
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [desktop_api, screen, status]);

  const webUrl = settings?.webUrl ?? '';
  const openWeb = useCallback(
    (path: string) => {
      if (webUrl === '') return;
      openAddress(join_web_address(webUrl, path)).catch((error: unknown) =>
        toast.error(error_text(error, BROWSER_FAILED) || BROWSER_FAILED),
      );
    },
    [webUrl, openAddress],
  );

  useEffect(() => {
    setWebRouteHandler(webUrl === '' ? null : openWeb);
    return () => setWebRouteHandler(null);
  }, [webUrl, openWeb, setWebRouteHandler]);

  const convexUrl = settings?.convexUrl ?? '';
  // Every account the core announces runs this again, so a client the backend refused is
  // replaced after the user signed in again.
  useEffect(() => {
    if (status === 'signedIn' && convexUrl !== '') slot.connect(convexUrl, tenant);
    else if (status === 'signedOut') slot.close();
  }, [slot, status, convexUrl, tenant, account]);
  useEffect(() => () => slot.close(), [slot]);

  const current = status === 'signedIn' && backend !== null && backend.url === convexUrl && backend.tenant === tenant ? backend : null;
  const client = current?.client ?? null;
  const convexAuth = current?.auth ?? 'pending';

  const signIn = useCallback(() => {
    desktop_api.signIn().catch((error: unknown) => toast.error(error_text(error, SIGN_IN_WINDOW_FAILED) || SIGN_IN_WINDOW_FAILED));
  }, [desktop_api]);

  const host = useMemo<HostAdapter>(
    () => ({
      publicOrigin: webUrl === '' ? null : trim_web_address(webUrl),
      openUrl: (url) => desktop_api.openUrl(url),
      copyText: async (text) => void (await desktop_api.copyText(text)),
      saveFile: save_file_through(desktop_api.saveExportFile),
      ...(openStillGrabber === undefined ? {} : { openStillGrabber }),
    }),
    [webUrl, desktop_api, openStillGrabber],
  );

  const value = useMemo<CloudContextValue>(
    () => ({ status, account, settings, client, convexAuth, signIn, signOut, openWeb, switches, orgOnlyLatch, host }),
    [status, account, settings, client, convexAuth, signIn, signOut, openWeb, switches, orgOnlyLatch, host],
  );
  return <CloudContext.Provider value={value}>{children}</CloudContext.Provider>;
}
