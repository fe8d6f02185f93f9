import { useEffect, useState } from 'react';
import { useCloud } from '../../common/cloud/cloud_context';
import type { WebSwitches } from '../../common/cloud/web_switches';

/**
 * The web application's switches for `webUrl`: null while no address is configured, while they
 * load, and right after the address changes until the new answer arrives.
 */
export function useWebSwitches(webUrl: string | null | undefined): WebSwitches | null {
  const { switches } = useCloud();
  const [answer, setAnswer] = useState<{ readonly address: string; readonly switches: WebSwitches | null } | null>(null);
  useEffect(() => {
    if (webUrl === null || webUrl === undefined || webUrl === '') return;
    let live = true;
    void switches.fetch_web_switches(webUrl).then((answered) => {
      if (live) setAnswer({ address: webUrl, switches: answered });
    });
    return () => {
      live = false;
    };
  }, [switches, webUrl]);
  return answer !== null && answer.address === webUrl ? answer.switches : null;
}
