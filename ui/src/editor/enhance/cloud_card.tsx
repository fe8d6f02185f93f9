import { CloudOff, RefreshCw } from 'lucide-react';
import type { ReactNode } from 'react';
import { useCloud } from '../../common/cloud/cloud_context';
import { Button } from '../../common/ui/button';
import { type EnhanceCloudState, site_host } from './enhance_model';

/** Why a feature on the recording's copy on Vantorix is not usable yet, and what to do about it. */
export function CloudCard({ state, onRetry }: { readonly state: EnhanceCloudState; readonly onRetry: () => void }) {
  const { settings, signIn } = useCloud();
  const host = site_host(settings?.webUrl ?? '');
  if (state.kind === 'loading') return <p className="text-xs text-fg-subtle">Checking Vantorix…</p>;
  const card = (title: string, body: ReactNode, action?: ReactNode) => (
    <div className="flex flex-col gap-1.5 rounded-lg border border-line bg-surface-sunken/40 p-3" data-enhance-card={state.kind}>
      <p className="flex items-center gap-1.5 text-sm font-medium text-fg">
        <CloudOff className="size-3.5 text-fg-subtle" aria-hidden />
        {title}
      </p>
      <p className="text-xs text-fg-subtle">{body}</p>
      {action}
    </div>
  );
  switch (state.kind) {
    case 'signedOut':
      return card('Sign in to Vantorix', `This works on the recording's copy on ${host}.`, <Button size="xs" className="self-start" onClick={signIn}>Sign in to Vantorix</Button>);
    case 'none':
      return card('Upload to Vantorix to use this', <>This works on the recording's copy on {host}. Use <strong>Share</strong> at the top right to upload it.</>);
    case 'otherSite':
      return card('Shared to another site', `This recording was shared to ${state.server}, not ${host}. Share it again here to use this.`);
    case 'error':
      return card(state.message, '', <Button size="xs" className="self-start" onClick={onRetry}><RefreshCw />Try again</Button>);
    default:
      return null;
  }
}
