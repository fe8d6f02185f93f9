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
 * A row of tabs with an underline on the chosen one. The arrow keys move between tabs; the caller
 * draws the chosen tab's panel.
 */
export function Tabs<Id extends string>({ label, tabs, value, onChange, className }: TabsProps<Id>) {
  const move = (event: KeyboardEvent<HTMLDivElement>) => {
    const step = event.key === 'ArrowRight' ? 1 : event.key === 'ArrowLeft' ? -1 : 0;
    if (step === 0 || tabs.length === 0) return;
    event.preventDefault();
    const index = tabs.findIndex((tab) => tab.id === value);
    const next = tabs[(index + step + tabs.length) % tabs.length];
    if (next !== undefined) onChange(next.id);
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
