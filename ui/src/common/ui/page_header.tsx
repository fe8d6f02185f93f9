import type { ReactNode } from 'react';
import { cn } from './cn';
import { dragRegion } from './drag_region';

export interface PageHeaderProps {
  /** The page's heading. */
  readonly title: ReactNode;
  /** One line under the title, cut with an ellipsis when it does not fit. */
  readonly description?: ReactNode | undefined;
  /** Buttons at the right end. */
  readonly actions?: ReactNode | undefined;
  readonly className?: string | undefined;
}

/**
 * The header that every list screen puts on top of its content: at least 64 px high, a border
 * below, and a window-drag region over its whole surface but its controls.
 */
export function PageHeader({ title, description, actions, className }: PageHeaderProps) {
  return (
    <header
      {...dragRegion('deep')}
      className={cn(
        'flex min-h-16 shrink-0 items-center gap-4 border-b border-line bg-surface px-8 py-3',
        className,
      )}
    >
      <div className="flex min-w-0 flex-1 flex-col gap-0.5">
        <h1 className="truncate text-xl font-semibold tracking-tight text-fg">{title}</h1>
        {description !== undefined && <p className="truncate text-sm text-fg-subtle">{description}</p>}
      </div>
      {actions !== undefined && <div className="flex shrink-0 items-center gap-2">{actions}</div>}
    </header>
  );
}
