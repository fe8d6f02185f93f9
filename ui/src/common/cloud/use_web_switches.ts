import { useEffect, useState } from 'react';
import { useCloud } from './cloud_context';
import { web_switch_on, type WebSwitches } from './web_switches';

type Answer = { readonly address: string; readonly switches: WebSwitches | null };

/**
 * The web application's answer for `webUrl`: undefined while no address is configured, while it
 * loads, and right after the address changes until the new answer arrives; null when it failed.
 */
function useWebSwitchAnswer(webUrl: string | null | undefined): WebSwitches | null | undefined {
  const { switches } = useCloud();
  const [answer, setAnswer] = useState<Answer | null>(null);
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
  return answer !== null && answer.address === webUrl ? answer.switches : undefined;
}

/** The web application's switches for `webUrl`: null until they are known, and when they could not be read. */
export function useWebSwitches(webUrl: string | null | undefined): WebSwitches | null {
  return useWebSwitchAnswer(webUrl) ?? null;
}

/**
 * Whether a switch of the web application at `webUrl` is on: false while no address is known or
 * its answer is pending, then by `strictness` (a failed probe is on only when lenient).
 */
export function useWebFeature(webUrl: string | null | undefined, key: string, strictness: 'strict' | 'lenient'): boolean {
  const answer = useWebSwitchAnswer(webUrl);
  return answer !== undefined && web_switch_on(answer, key, strictness);
}
