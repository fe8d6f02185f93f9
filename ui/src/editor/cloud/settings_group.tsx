import type { ReactNode } from 'react';

/** A titled group of the panel, with the line that says what it is for. */
export function SettingsGroup({ title, description, children }: { readonly title?: string; readonly description?: string; readonly children?: ReactNode }) {
  return (
    <div className="flex flex-col gap-3 border-t border-line pt-4 first:border-t-0 first:pt-0" data-settings-group={title}>
      {title !== undefined && (
        <div className="flex flex-col gap-0.5">
          <h3 className="text-xs font-semibold tracking-wide text-fg-subtle uppercase">{title}</h3>
          {description !== undefined && <p className="text-xs text-fg-subtle">{description}</p>}
        </div>
      )}
      {children}
    </div>
  );
}
