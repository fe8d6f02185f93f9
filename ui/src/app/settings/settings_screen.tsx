import { type ReactNode, useCallback, useEffect, useRef, useState } from 'react';
import { type CloudSettings, read_cloud_settings } from '../../common/cloud/cloud_settings';
import { useCloud } from '../../common/cloud/cloud_context';
import { error_text } from '../../common/error_text';
import { holds_only, is_typing_target } from '../../common/typing_target';
import { cn } from '../../common/ui/cn';
import { EmptyState } from '../../common/ui/empty_state';
import { toast } from '../../common/ui/toast';
import { AgentSettingsSection } from '../../agents/settings/agent_settings_section';
import { VoiceKeysSection } from '../../cloud/voice_keys/voice_keys_section';
import { SelfTimerSettings } from '../../recording/capture_settings_sections';
import { KeystrokeSettingsSection } from '../../recording/keystroke_settings_section';
import { SopSettingsSection } from '../../sop/sop_settings_section';
import { TranscriptionSettingsSection } from '../../transcription/transcription_settings_section';
import { useNavigate } from '../../desktop/router/router_context';
import { WindowBar } from '../../desktop/window_bar';
import { useWindowServices } from '../../desktop/window_context';
import { AboutSection } from './about_section';
import { AccountSection } from './account_section';
import { CaptureStackSection } from './capture_stack_section';
import { GeneralSection } from './general_section';
import { ServerSection } from './server_section';
import { SettingsHeading, SettingsSection } from '../../common/ui/settings_section';
import { SETTINGS_SECTIONS, settings_list_entry, settings_section_to_open } from './settings_sections';
import { ShortcutSettingsSection } from './shortcut_settings_section';
import { PLACES } from '../../common/platform_names';

const SAVED = 'Settings saved';
const SAVE_FAILED = 'The settings could not be saved';

function isInsideShortcutRecorder(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest('[data-shortcut-recorder]') !== null;
}

/**
 * The settings: the section list beside one scrolling page of cards, opened at the section asked
 * for (its card at the top) and following the scroll with the list. Escape goes back to the
 * library, unless a shortcut recorder has it.
 */
export function SettingsScreen({ section }: { readonly section?: string | undefined }) {
  const navigate = useNavigate();
  const { desktop_api } = useWindowServices();
  const { account } = useCloud();
  const opened = settings_section_to_open(section);
  const [active, setActive] = useState(() => settings_list_entry(opened));
  const [libraryPath, setLibraryPath] = useState('');
  const [connection, setConnection] = useState<CloudSettings | null>(null);
  const [saving, setSaving] = useState(false);
  const page = useRef<HTMLDivElement>(null);
  const scrollingByList = useRef(false);

  useEffect(() => {
    let live = true;
    // Failures leave the path empty and the server card spinning.
    desktop_api.getSettings().then(
      (reply) => live && setConnection(read_cloud_settings(reply)),
      () => undefined,
    );
    desktop_api.libraryDir().then(
      (reply) => live && typeof reply === 'string' && setLibraryPath(reply),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [desktop_api]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented || !holds_only(event) || is_typing_target(event) || isInsideShortcutRecorder(event.target)) return;
      navigate({ name: 'library' });
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [navigate]);

  // Another request (the tray, another window) while the screen is open starts from its section.
  useEffect(() => setActive(settings_list_entry(opened)), [opened]);

  // The requested card at the top, again once the growing page may have moved it; the list keeps
  // showing the requested section until the user scrolls.
  useEffect(() => {
    if (opened === null) {
      page.current?.scrollTo({ top: 0 });
      return;
    }
    scrollingByList.current = true;
    page.current?.querySelector(`#settings-${opened}`)?.scrollIntoView({ block: 'start' });
  }, [opened, connection, account]);

  useEffect(() => {
    const root = page.current;
    if (root === null || typeof IntersectionObserver === 'undefined') return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (scrollingByList.current) return;
        const visible = entries.filter((entry) => entry.isIntersecting).sort((a, b) => a.boundingClientRect.top - b.boundingClientRect.top);
        const id = visible[0]?.target.getAttribute('data-settings-section');
        if (id !== null && id !== undefined) setActive(id);
      },
      { root, rootMargin: '0px 0px -60% 0px' },
    );
    for (const card of root.querySelectorAll('[data-settings-section]')) observer.observe(card);
    return () => observer.disconnect();
  }, [connection]);

  const goTo = (id: string) => {
    setActive(id);
    scrollingByList.current = true;
    page.current?.querySelector(`#settings-${id}`)?.scrollIntoView({ block: 'start', behavior: 'smooth' });
  };
  const userScrolls = () => {
    scrollingByList.current = false;
  };

  const saveConnection = useCallback(
    async (settings: CloudSettings) => {
      setSaving(true);
      try {
        const saved = read_cloud_settings(await desktop_api.saveSettings(settings));
        if (saved !== null) setConnection(saved);
        toast.success(SAVED);
      } catch (error) {
        toast.error(error_text(error, SAVE_FAILED));
      } finally {
        setSaving(false);
      }
    },
    [desktop_api],
  );

  const switchOrganizations = useCallback(
    async (on: boolean) => {
      try {
        const current = read_cloud_settings(await desktop_api.getSettings());
        if (current === null) throw new Error(SAVE_FAILED);
        const saved = read_cloud_settings(await desktop_api.saveSettings({ ...current, organizations: on }));
        if (saved !== null) setConnection((form) => (form === null ? saved : { ...form, organizations: saved.organizations }));
        toast.success(on ? 'Organizations turned on' : 'Organizations turned off');
      } catch (error) {
        toast.error(error_text(error, SAVE_FAILED));
      }
    },
    [desktop_api],
  );

  const content: Readonly<Record<string, ReactNode>> = {
    general: <GeneralSection libraryPath={libraryPath} />,
    'self-timer': (
      <>
        <SettingsHeading title="Self-timer" />
        <div className="border-t border-line">
          <SelfTimerSettings />
        </div>
      </>
    ),
    'capture-stack': <CaptureStackSection />,
    shortcuts: <ShortcutSettingsSection />,
    transcription: <TranscriptionSettingsSection />,
    keystrokes: <KeystrokeSettingsSection />,
    sop: <SopSettingsSection />,
    agents: <AgentSettingsSection />,
    'ai-voice': <VoiceKeysSection />,
    account: <AccountSection />,
    server: <ServerSection settings={connection} saving={saving} onSave={(s) => void saveConnection(s)} onOrganizations={(on) => void switchOrganizations(on)} />,
    about: <AboutSection />,
  };

  return (
    <div className="flex h-full flex-col bg-canvas" data-screen="settings" data-settings-page="" data-open-section={opened ?? ''}>
      <WindowBar
        title="Settings"
        actions={
          <p className="hidden truncate text-xs text-fg-subtle lg:block">
            Recordings and edits stay on {PLACES.this_computer}. Vantorix is used only when you share a published video.
          </p>
        }
      />
      <div className="flex min-h-0 flex-1">
        <nav aria-label="Settings sections" className="hidden w-sidebar shrink-0 overflow-y-auto border-r border-line bg-surface p-3 md:block">
          <ul className="flex flex-col gap-0.5">
            {SETTINGS_SECTIONS.map(({ id, label, icon: Icon }) => (
              <li key={id}>
                <button
                  type="button"
                  data-settings-nav={id}
                  aria-current={id === active ? 'true' : undefined}
                  onClick={() => goTo(id)}
                  className={cn(
                    'flex h-9 w-full items-center gap-3 rounded-md px-3 text-left text-sm font-medium transition-colors',
                    id === active ? 'bg-primary-soft text-primary-soft-fg' : 'text-fg-muted hover:bg-surface-hover hover:text-fg',
                  )}
                >
                  <Icon className={cn('size-4 shrink-0', id === active ? 'text-primary' : 'text-fg-subtle')} aria-hidden />
                  {label}
                </button>
              </li>
            ))}
          </ul>
        </nav>
        <div
          ref={page}
          className="min-w-0 flex-1 overflow-y-auto"
          onWheel={userScrolls}
          onTouchMove={userScrolls}
          onPointerDown={userScrolls}
          onKeyDown={userScrolls}
        >
          {/* The room under the last card lets any card, the last too, scroll to the top. */}
          <div className="mx-auto flex w-full max-w-3xl flex-col gap-5 px-10 pt-8 pb-[60vh]">
            {SETTINGS_SECTIONS.map(({ id, label, icon: Icon }) => (
              <SettingsSection key={id} id={id}>
                {content[id] ?? (
                  <>
                    <SettingsHeading title={label} />
                    <EmptyState icon={<Icon />} title={label} body="These settings are not part of this build yet." className="min-h-28 py-5" />
                  </>
                )}
              </SettingsSection>
            ))}
          </div>
        </div>
      </div>
    </div>
  );
}

