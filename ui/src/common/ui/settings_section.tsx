import type { ReactNode } from 'react';
import { cn } from './cn';

/** One card of the settings page, found by its element id "settings-{id}". */
export function SettingsSection({ id, children, className }: { readonly id: string; readonly children: ReactNode; readonly className?: string | undefined }) {
  return (
    <section id={`settings-${id}`} data-settings-section={id} className={cn('scroll-mt-4 rounded-xl border border-line bg-surface shadow-xs', className)}>
      {children}
    </section>
  );
}

/** The heading row of a card: its title, a line under it, and controls on the right. */
export function SettingsHeading({ title, note, children }: { readonly title: string; readonly note?: ReactNode | undefined; readonly children?: ReactNode | undefined }) {
  return (
    <div className="flex items-center justify-between gap-4 px-5 pt-4 pb-3">
      <div className="flex min-w-0 flex-col gap-0.5">
        <h2 className="text-base font-semibold text-fg">{title}</h2>
        {note !== undefined && <p className="text-xs text-fg-subtle">{note}</p>}
      </div>
      {children}
    </div>
  );
}
