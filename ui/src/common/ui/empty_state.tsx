import type { ReactNode } from 'react';
import { cn } from './cn';

export interface EmptyStateProps {
  /** A lucide icon element; drawn in a soft round badge. */
  readonly icon: ReactNode;
  readonly title: ReactNode;
  readonly body?: ReactNode | undefined;
  readonly action?: ReactNode | undefined;
  /** The dashed box of a panel inside a page; without it the state fills its area plainly. */
  readonly boxed?: boolean | undefined;
  readonly className?: string | undefined;
}

/** What an area shows when it has nothing to show: an icon, a title, a line of text and an action. */
export function EmptyState({ icon, title, body, action, boxed = false, className }: EmptyStateProps) {
  return (
    <div
      className={cn(
        'flex min-h-48 flex-col items-center justify-center gap-3 px-6 py-10 text-center',
        boxed && 'rounded-xl border border-dashed border-line-strong bg-surface',
        className,
      )}
    >
      <div className="flex size-11 items-center justify-center rounded-full bg-surface-sunken text-fg-subtle [&_svg]:size-5">
        {icon}
      </div>
      <div className="flex max-w-md flex-col gap-1">
        <p className="text-base font-semibold text-fg">{title}</p>
        {body !== undefined && <p className="text-sm text-fg-subtle">{body}</p>}
      </div>
      {action !== undefined && <div className="pt-1">{action}</div>}
    </div>
  );
}
