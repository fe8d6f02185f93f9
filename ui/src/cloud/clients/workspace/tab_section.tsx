import type { ReactNode } from 'react';

/** One titled part of a workspace tab. */
export function TabSection({ title, text, action, children }: { readonly title: string; readonly text?: string; readonly action?: ReactNode; readonly children: ReactNode }) {
  return (
    <section className="flex flex-col gap-3" aria-label={title}>
      <div className="flex items-start gap-3">
        <div className="flex-1">
          <h2 className="text-base font-semibold text-fg">{title}</h2>
          {text !== undefined && <p className="text-sm text-fg-subtle">{text}</p>}
        </div>
        {action}
      </div>
      {children}
    </section>
  );
}

/** A card of a workspace list: a round, a request, a pack. */
export function TabCard({ children, data }: { readonly children: ReactNode; readonly data?: Record<string, string> }) {
  const attributes = Object.fromEntries(Object.entries(data ?? {}).map(([key, value]) => [`data-${key}`, value]));
  return (
    <li className="flex flex-col gap-2 rounded-xl border border-line bg-surface p-4 shadow-xs" {...attributes}>
      {children}
    </li>
  );
}

export const TabEmpty = ({ children }: { readonly children: ReactNode }) => <p className="rounded-xl border border-dashed border-line-strong bg-surface px-6 py-8 text-center text-sm text-fg-subtle">{children}</p>;
