import { CloudOff } from 'lucide-react';
import type { ReactNode } from 'react';
import { cn } from '../ui/cn';
import { Spinner } from '../ui/spinner';

/** Why a cloud part is not shown, as the panel's `data-cloud-state` says. */
export type CloudState = 'checking' | 'connecting' | 'expired' | 'signed-out' | 'error' | 'feature-off';

export interface CloudStatePanelProps {
  readonly state: CloudState;
  readonly title: string;
  readonly body: string;
  readonly action?: ReactNode | undefined;
  /** One bordered row for a panel inside a busy screen; else a centred box at least 192 px high. */
  readonly compact?: boolean | undefined;
}

/** The compact form's title ends in a full stop unless it already ends in "." or "…". */
export function compact_title(title: string): string {
  return title.endsWith('.') || title.endsWith('…') ? title : `${title}.`;
}

function StateIcon({ state, className }: { readonly state: CloudState; readonly className?: string }) {
  return state === 'checking' || state === 'connecting' ? (
    <Spinner size="md" className={className} />
  ) : (
    <CloudOff className={cn('size-4 shrink-0', className)} aria-hidden />
  );
}

/** Says in one panel why a cloud part cannot be shown yet, with what the user can do about it. */
export function CloudStatePanel({ state, title, body, action, compact = false }: CloudStatePanelProps) {
  if (compact) {
    return (
      <div
        data-cloud-state={state}
        className="flex items-center gap-3 rounded-lg border border-line bg-surface px-4 py-3 text-sm shadow-xs"
      >
        <StateIcon state={state} className="text-fg-subtle" />
        <p className="min-w-0 flex-1 text-fg-muted">
          <span className="font-semibold text-fg">{compact_title(title)}</span> {body}
        </p>
        {action}
      </div>
    );
  }
  return (
    <div
      data-cloud-state={state}
      className="flex min-h-72 flex-col items-center justify-center gap-3 rounded-xl border border-dashed border-line-strong bg-surface px-8 py-10 text-center"
    >
      <div className="flex size-11 items-center justify-center rounded-full bg-surface-sunken text-fg-subtle">
        <StateIcon state={state} className="size-5" />
      </div>
      <div className="flex max-w-md flex-col gap-1">
        <p className="text-base font-semibold text-fg">{title}</p>
        <p className="text-sm text-fg-subtle">{body}</p>
      </div>
      {action !== undefined && <div className="pt-1">{action}</div>}
    </div>
  );
}
