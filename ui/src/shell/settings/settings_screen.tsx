import { Settings2 } from 'lucide-react';
import { useEffect, useRef } from 'react';
import { cn } from '../../common/ui/cn';
import { EmptyState } from '../../common/ui/empty_state';
import { useNavigate } from '../router/router_context';
import { WindowBar } from '../screens/window_bar';
import { SETTINGS_SECTIONS, settings_list_entry, settings_section_to_open } from './settings_sections';

/**
 * The settings screen's frame: the section list beside one scrolling page, opened at a known
 * section (or block), else at its top. The sections' own settings are drawn by their subsystems.
 */
export function SettingsScreen({ section }: { readonly section?: string | undefined }) {
  const navigate = useNavigate();
  const opened = settings_section_to_open(section);
  const current = settings_list_entry(opened);
  const page = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const target = opened === null ? null : page.current?.querySelector(`[data-section="${settings_list_entry(opened)}"]`);
    if (target instanceof HTMLElement) target.scrollIntoView({ block: 'start' });
    else page.current?.scrollTo({ top: 0 });
  }, [opened]);

  return (
    <div className="flex h-full flex-col bg-canvas" data-screen="settings" data-open-section={opened ?? ''}>
      <WindowBar title="Settings" />
      <div className="flex min-h-0 flex-1">
        <nav aria-label="Settings sections" className="w-sidebar shrink-0 overflow-y-auto border-r border-line bg-surface p-3">
          <ul className="flex flex-col gap-0.5">
            {SETTINGS_SECTIONS.map(({ id, label, icon: Icon }) => (
              <li key={id}>
                <button
                  type="button"
                  data-settings-section={id}
                  aria-current={id === current ? 'true' : undefined}
                  onClick={() => navigate({ name: 'settings', section: id })}
                  className={cn(
                    'flex h-9 w-full items-center gap-3 rounded-md px-3 text-left text-sm font-medium transition-colors',
                    id === current ? 'bg-primary-soft text-primary-soft-fg' : 'text-fg-muted hover:bg-surface-hover hover:text-fg',
                  )}
                >
                  <Icon className={cn('size-4 shrink-0', id === current ? 'text-primary' : 'text-fg-subtle')} aria-hidden />
                  {label}
                </button>
              </li>
            ))}
          </ul>
        </nav>
        <div ref={page} className="min-w-0 flex-1 overflow-y-auto">
          <div className="mx-auto flex w-full max-w-3xl flex-col gap-6 px-10 py-8">
            {SETTINGS_SECTIONS.map(({ id, label, icon: Icon }) => (
              <section key={id} data-section={id} aria-labelledby={`settings-${id}`} className="scroll-mt-8">
                <h2 id={`settings-${id}`} className="mb-3 flex items-center gap-2 text-base font-semibold text-fg">
                  <Icon className="size-4 text-fg-subtle" aria-hidden />
                  {label}
                </h2>
                <div className="rounded-xl border border-line bg-surface shadow-xs">
                  <EmptyState icon={<Settings2 />} title={label} body="These settings are not part of this build yet." className="min-h-32 py-6" />
                </div>
              </section>
            ))}
          </div>
        </div>
      </div>
    </div>
  );
}
