import { type ReactNode, useCallback, useEffect, useMemo, useState } from 'react';
import { CloudContext, type CloudContextValue } from '../common/cloud/cloud_context';
import { type CloudSettings, keep_cloud_settings, read_cloud_settings } from '../common/cloud/cloud_settings';
import { join_web_address } from '../common/cloud/web_address';
import type { WebSwitchSource } from '../common/cloud/web_switches';
import { error_text } from '../common/error_text';
import { toast } from '../common/ui/toast';
import { useWindowServices } from '../shell/window_context';
import { cloud_status } from './account_state';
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
  readonly children: ReactNode;
}

/**
 * The main window's cloud context: the account, the connection settings, the web application's
 * address for web routes and, once this build has a backend client, the client of the current
 * organisation scope. Until then the client stays null and every cloud part shows its gate.
 */
export function CloudProvider({ screen, setWebRouteHandler, openAddress, switches, children }: CloudProviderProps) {
  const { desktop_api } = useWindowServices();
  const { account, checking, signOut } = useAccount();
  const status = cloud_status({ account, checking });
  const [settings, setSettings] = useState<CloudSettings | null>(null);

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

  const signIn = useCallback(() => {
    desktop_api.signIn().catch((error: unknown) => toast.error(error_text(error, SIGN_IN_WINDOW_FAILED) || SIGN_IN_WINDOW_FAILED));
  }, [desktop_api]);

  const value = useMemo<CloudContextValue>(
    () => ({ status, account, settings, client: null, convexAuth: 'pending', signIn, signOut, openWeb, switches }),
    [status, account, settings, signIn, signOut, openWeb, switches],
  );
  return <CloudContext.Provider value={value}>{children}</CloudContext.Provider>;
}
