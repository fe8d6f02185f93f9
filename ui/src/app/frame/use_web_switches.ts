import { useEffect, useState } from 'react';
import { is_cloud_route } from '../../cloud/sidebar_items';
import { useCloud } from '../../common/cloud/cloud_context';
import type { WebSwitches } from '../../common/cloud/web_switches';
import type { RouteName } from '../../desktop/router/route';

/**
 * The web application's switches: null while no address is configured, while they load, and right
 * after the address changes until the new answer arrives. The web application hears nothing from
 * this computer until the user signs in or opens a screen that needs it (`routeName`), so until
 * then the switches are null and the screens show their defaults.
 */
export function useWebSwitches(routeName: RouteName): WebSwitches | null {
  const { switches, settings, status } = useCloud();
  const webUrl = settings?.webUrl;
  const wanted = status === 'signedIn' || is_cloud_route(routeName);
  const [answer, setAnswer] = useState<{ readonly address: string; readonly switches: WebSwitches | null } | null>(null);
  useEffect(() => {
    if (!wanted || webUrl === null || webUrl === undefined || webUrl === '') return;
    let live = true;
    void switches.fetch_web_switches(webUrl).then((answered) => {
      if (live) setAnswer({ address: webUrl, switches: answered });
    });
    return () => {
      live = false;
    };
  }, [switches, webUrl, wanted]);
  return wanted && answer !== null && answer.address === webUrl ? answer.switches : null;
}
