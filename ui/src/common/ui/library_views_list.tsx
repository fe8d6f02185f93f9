import type { LucideIcon } from 'lucide-react';
import { cn } from './cn';
import { Tooltip } from './tooltip';

export interface LibraryViewsListItem {
  readonly id: string;
  readonly label: string;
  readonly icon: LucideIcon;
  readonly count?: number | null | undefined;
  readonly active: boolean;
  readonly onSelect: () => void;
}

export interface LibraryViewsListAction {
  readonly label: string;
  readonly icon: LucideIcon;
  readonly disabled: boolean;
  /** The tooltip, which also says why the action is disabled. */
  readonly title: string;
  readonly onSelect: () => void;
}

const rowClasses = 'flex h-8 w-full items-center gap-2.5 rounded-md pr-2.5 pl-9 text-left text-sm transition-colors [&_svg]:size-4 [&_svg]:shrink-0';

/** The sidebar's list of library views, indented under the library item, with an optional action after them. */
export function LibraryViewsList({
  items,
  action,
  label = 'Library views',
}: {
  readonly items: readonly LibraryViewsListItem[];
  readonly action?: LibraryViewsListAction | undefined;
  /** What the list holds, for screen readers; the docs categories use the same rows. */
  readonly label?: string | undefined;
}) {
  return (
    <ul className="flex flex-col gap-0.5 py-1" aria-label={label}>
      {items.map(({ id, label, icon: Icon, count, active, onSelect }) => (
        <li key={id}>
          <button
            type="button"
            data-library-view={id}
            aria-current={active ? 'true' : undefined}
            onClick={onSelect}
            className={cn(
              rowClasses,
              active ? 'bg-surface-sunken font-medium text-fg' : 'text-fg-muted hover:bg-surface-hover hover:text-fg',
            )}
          >
            <Icon className={active ? 'text-fg-muted' : 'text-fg-faint'} aria-hidden />
            <span className="min-w-0 flex-1 truncate">{label}</span>
            {count !== undefined && count !== null && <span className="text-xs tabular-nums text-fg-faint">{count}</span>}
          </button>
        </li>
      ))}
      {action !== undefined && (
        <li>
          <Tooltip content={action.title} side="right" forDisabled={action.disabled} wrapClassName="flex w-full">
            <button
              type="button"
              data-library-view-action
              disabled={action.disabled}
              onClick={action.onSelect}
              className={cn(rowClasses, 'text-fg-subtle hover:bg-surface-hover hover:text-fg disabled:pointer-events-none disabled:opacity-55')}
            >
              <action.icon aria-hidden />
              <span className="min-w-0 flex-1 truncate">{action.label}</span>
            </button>
          </Tooltip>
        </li>
      )}
    </ul>
  );
}
