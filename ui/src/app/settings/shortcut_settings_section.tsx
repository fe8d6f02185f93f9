import { RotateCcw } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { Checkbox } from '../../common/ui/checkbox';
import { cn } from '../../common/ui/cn';
import { toast } from '../../common/ui/toast';
import { useWindowServices } from '../../desktop/window_context';
import { SettingsHeading } from '../../common/ui/settings_section';
import { ShortcutField } from './shortcut_field';
import {
  differs_from_screen_defaults,
  read_shortcuts_reply,
  shortcut_action_rows,
  type ShortcutSettings,
  type ShortcutsReply,
  with_screen_defaults,
} from './shortcut_keys';
import { key_name } from '../../common/platform_names';

const SAVE_FAILED = 'The shortcuts could not be saved';

/**
 * The keyboard shortcuts: on or off for every application, one recorder per action, immediate
 * captures, and the screen's defaults. Every change is saved at once; a refused one keeps the
 * previous state and shows why.
 */
export function ShortcutSettingsSection() {
  const { desktop_api, platform } = useWindowServices();
  const [reply, setReply] = useState<ShortcutsReply | null>(null);

  useEffect(() => {
    let live = true;
    desktop_api.getShortcuts().then(
      (answer) => {
        if (live) setReply(read_shortcuts_reply(answer));
      },
      // Nothing to show without the core's settings.
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [desktop_api]);

  const save = useCallback(
    async (settings: ShortcutSettings) => {
      try {
        const saved = read_shortcuts_reply(await desktop_api.saveShortcuts(settings));
        if (saved !== null) setReply(saved);
      } catch (error) {
        toast.error(error_text(error, SAVE_FAILED));
      }
    },
    [desktop_api],
  );

  if (reply === null) return null;
  const { settings, errors } = reply;
  return (
    <div className="flex flex-col" data-shortcut-settings="">
      <SettingsHeading title="Keyboard shortcuts" note="Start a capture while any application is in front.">
        <Checkbox
          checked={settings.enabled}
          onCheckedChange={(enabled) => void save({ ...settings, enabled })}
          label="Use from any app"
        />
      </SettingsHeading>
      <ul className={cn('divide-y divide-line border-y border-line transition-opacity', !settings.enabled && 'opacity-50')}>
        {shortcut_action_rows.map((row) => {
          const error = errors[row.action];
          return (
            <li key={row.key} data-shortcut-row={row.action} className="flex items-center justify-between gap-4 px-5 py-2.5">
              <div className="flex min-w-0 flex-col gap-0.5">
                <span className="text-sm font-medium text-fg">{row.label}</span>
                <span className={cn('truncate text-xs', error === undefined ? 'text-fg-subtle' : 'text-danger')}>{error ?? row.hint}</span>
              </div>
              <ShortcutField
                value={settings[row.key]}
                error={error}
                platform={platform.os}
                label={row.label}
                onChange={(value) => void save({ ...settings, [row.key]: value })}
              />
            </li>
          );
        })}
      </ul>
      <div className="flex flex-col gap-4 px-5 py-4">
        <Checkbox
          checked={settings.captureImmediately}
          onCheckedChange={(captureImmediately) => void save({ ...settings, captureImmediately })}
          label="Capture immediately when a shortcut is pressed (skip the options toolbar)"
          note={`Off: a capture shortcut opens the toolbar with the last area and settings; ${key_name('Enter', platform.os)} or its button captures, Esc cancels.`}
        />
        <div className="flex items-center justify-between gap-4">
          <p className="text-xs text-fg-subtle">
            {`Click a shortcut and press the new keys. ${key_name('Backspace', platform.os)} clears it, Esc keeps it.`}
          </p>
          {differs_from_screen_defaults(settings) && (
            <Button variant="outline" size="xs" onClick={() => void save(with_screen_defaults(settings))}>
              <RotateCcw aria-hidden />
              Defaults
            </Button>
          )}
        </div>
      </div>
    </div>
  );
}
