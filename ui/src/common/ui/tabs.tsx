import type { KeyboardEvent, ReactNode } from 'react';
import { cn } from './cn';

export interface TabItem<Id extends string> {
  readonly id: Id;
  readonly label: ReactNode;
  /** Drawn after the label in a quieter colour (a count). */
  readonly badge?: ReactNode | undefined;
}

export interface TabsProps<Id extends string> {
  readonly label: string;
  readonly tabs: readonly TabItem<Id>[];
  readonly value: Id;
  readonly onChange: (id: Id) => void;
  readonly className?: string | undefined;
}

/**
 * A row of tabs with an underline on the chosen one. The arrow keys move between tabs (wrapping
 * round), Home and End to the first and last; the caller draws the chosen tab's panel.
 */
export function Tabs<Id extends string>({ label, tabs, value, onChange, className }: TabsProps<Id>) {
  const move = (event: KeyboardEvent<HTMLDivElement>) => {
    const index = tabs.findIndex((tab) => tab.id === value);
    const target = tab_for_key(event.key, index, tabs.length);
    const next = target === null ? undefined : tabs[target];
    if (target === null || next === undefined) return;
    event.preventDefault();
    onChange(next.id);
    // The chosen tab takes the focus, as in any keyboard tab list.
    event.currentTarget.querySelectorAll<HTMLElement>('[role="tab"]')[target]?.focus();
  };
  return (
    <div role="tablist" aria-label={label} onKeyDown={move} className={cn('flex items-center gap-5', className)}>
      {tabs.map((tab) => {
        const selected = tab.id === value;
        return (
          <button
            key={tab.id}
            type="button"
            role="tab"
            aria-selected={selected}
            tabIndex={selected ? 0 : -1}
            data-tab={tab.id}
            onClick={() => onChange(tab.id)}
            className={cn(
              '-mb-px flex h-10 items-center gap-1.5 border-b-2 text-sm font-medium transition-colors',
              selected ? 'border-primary text-fg' : 'border-transparent text-fg-subtle hover:text-fg',
            )}
          >
            {tab.label}
            {tab.badge !== undefined && <span className="text-xs font-normal tabular-nums text-fg-faint">{tab.badge}</span>}
          </button>
        );
      })}
    </div>
  );
}

/** The index a key moves to from `index` among `count` tabs; null for keys that move nothing. */
export function tab_for_key(key: string, index: number, count: number): number | null {
  if (count === 0) return null;
  switch (key) {
    case 'ArrowRight':
      return (index + 1) % count;
    case 'ArrowLeft':
      return (index - 1 + count) % count;
    case 'Home':
      return 0;
    case 'End':
      return count - 1;
    default:
      return null;
  }
}
