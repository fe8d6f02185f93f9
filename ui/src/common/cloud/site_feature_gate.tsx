import type { ReactNode } from 'react';
import { Spinner } from '../ui/spinner';
import { useCloud } from './cloud_context';
import { CloudStatePanel } from './cloud_state_panel';
import { useWebSwitchAnswer } from './use_web_switches';
import { web_switch_on } from './web_switches';

export interface SiteFeatureGateProps {
  /** The web application's switch, as "/api/features" names it: "mediaOverlays". */
  readonly feature: string;
  readonly title: string;
  readonly body: string;
  /** Strict: shown only when the switch is exactly true; otherwise unless it is false. */
  readonly strict?: boolean | undefined;
  readonly children: ReactNode;
}

/** Shows a cloud part only when the web application has the feature on; else a card that says so. */
export function SiteFeatureGate({ feature, title, body, strict = false, children }: SiteFeatureGateProps) {
  const webUrl = useCloud().settings?.webUrl ?? '';
  const answer = useWebSwitchAnswer(webUrl);
  const strictness = strict ? 'strict' : 'lenient';
  // Without a web address nothing can be asked: a lenient feature counts as on, a strict one as off.
  const known = webUrl === '' ? null : answer;
  if (webUrl !== '' && answer === undefined) {
    return (
      <div className="flex justify-center py-16 text-fg-subtle" data-site-feature={feature}>
        <Spinner size="lg" label="Checking your Vantorix site" />
      </div>
    );
  }
  if (web_switch_on(known ?? null, feature, strictness)) return <>{children}</>;
  return <CloudStatePanel state="feature-off" title={title} body={body} />;
}
