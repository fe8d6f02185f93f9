import type { ReactNode } from 'react';

/** A side panel's frame: its title, an optional line under it, and its sections. */
export function PanelFrame({ title, description, children }: { readonly title: string; readonly description?: string; readonly children: ReactNode }) {
  return (
    <section className="flex flex-col gap-4 p-4" data-panel={title}>
      <header className="flex flex-col gap-1">
        <h2 className="text-base font-semibold text-fg">{title}</h2>
        {description !== undefined && <p className="text-xs text-fg-subtle">{description}</p>}
      </header>
      {children}
    </section>
  );
}

/** A group of controls inside a panel, under a small heading. */
export function PanelSection({ title, children }: { readonly title?: string; readonly children: ReactNode }) {
  return (
    <div className="flex flex-col gap-2.5 border-t border-line pt-4 first:border-t-0 first:pt-0">
      {title !== undefined && <h3 className="text-xs font-semibold tracking-wide text-fg-subtle uppercase">{title}</h3>}
      {children}
    </div>
  );
}

/** One label and value row of a summary. */
export function StatRow({ label, value }: { readonly label: string; readonly value: ReactNode }) {
  return (
    <div className="flex items-center justify-between text-sm">
      <span className="text-fg-muted">{label}</span>
      <span className="font-medium text-fg tabular-nums">{value}</span>
    </div>
  );
}
