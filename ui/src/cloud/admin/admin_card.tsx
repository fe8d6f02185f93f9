import type { ReactNode } from 'react';
import { SettingsHeading, SettingsSection } from '../../common/ui/settings_section';

/** One section of the Admin settings page: its card, heading and body. */
export function AdminCard({ id, title, note, aside, children }: { readonly id: string; readonly title: string; readonly note: ReactNode; readonly aside?: ReactNode; readonly children: ReactNode }) {
  return (
    <SettingsSection id={id}>
      <SettingsHeading title={title} note={note}>
        {aside}
      </SettingsHeading>
      <div className="flex flex-col gap-4 border-t border-line px-5 py-4">{children}</div>
    </SettingsSection>
  );
}

export const saved_at = (at: number) => new Intl.DateTimeFormat('en', { dateStyle: 'medium', timeStyle: 'short' }).format(at);
