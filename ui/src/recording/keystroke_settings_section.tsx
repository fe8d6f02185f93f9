import { ShieldCheck, TriangleAlert } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { error_text } from '../common/error_text';
import { Field } from '../common/ui/field';
import { Select } from '../common/ui/select';
import { toast } from '../common/ui/toast';
import { platform_feature_on, platform_unavailable_text } from '../desktop/platform_info';
import { SettingsHeading } from '../common/ui/settings_section';
import { useWindowServices } from '../desktop/window_context';
import {
  change_keystroke_settings,
  KEY_BADGE_POSITION_CHOICES,
  KEY_BADGE_SIZE_CHOICES,
  KEY_BADGE_THEME_CHOICES,
  KEYSTROKE_CAPTURE_CHOICES,
  KEYSTROKE_CAPTURE_HINTS,
  type KeystrokeSettingsChange,
  type KeystrokeSettingsReply,
  KEYS_NOT_HEARD,
  needs_input_monitoring,
  read_keystroke_settings_reply,
} from './keystroke_settings';
import { PLACES } from '../common/platform_names';

const SAVE_FAILED = 'Could not save the keystroke settings';

/** Whether recordings log keys, and how their badges look. */
export function KeystrokeSettingsSection() {
  const { desktop_api, platform } = useWindowServices();
  const available = platform_feature_on(platform, 'keystrokes');
  const [shown, setShown] = useState<KeystrokeSettingsReply | null>(null);
  // Saves answer in the order they were made; only the latest one's answer is shown.
  const latestSave = useRef(0);
  const sizeId = useId();

  useEffect(() => {
    if (!available) return;
    let live = true;
    desktop_api.keystrokeSettings().then(
      (reply) => {
        const read = read_keystroke_settings_reply(reply);
        if (live && read !== null) setShown(read);
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [desktop_api, available]);

  if (!available) {
    return (
      <div className="flex flex-col pb-5" data-keystroke-settings="">
        <SettingsHeading title="Keystrokes" />
        <p className="mx-5 text-sm text-fg-muted" data-unavailable="">
          {platform_unavailable_text(platform)}. Recordings will not have a Keys track.
        </p>
      </div>
    );
  }
  if (shown === null) return <div data-keystroke-settings="" />;

  const change = (edit: KeystrokeSettingsChange) => {
    const settings = change_keystroke_settings(shown.settings, edit);
    setShown({ ...shown, settings });
    const save = ++latestSave.current;
    desktop_api.saveKeystrokeSettings(settings).then(
      (reply) => {
        const read = read_keystroke_settings_reply(reply);
        if (read !== null && save === latestSave.current) setShown(read);
      },
      (error: unknown) => toast.error(error_text(error, SAVE_FAILED)),
    );
  };

  const { capture, style } = shown.settings;
  return (
    <div className="flex flex-col pb-5" data-keystroke-settings="">
      <SettingsHeading title="Keystrokes" />
      <div className="mx-5 flex flex-col gap-4">
        <Field label="Record keystrokes" hint={KEYSTROKE_CAPTURE_HINTS[capture]}>
          <Select
            name="keystroke-capture"
            className="max-w-64"
            value={capture}
            options={KEYSTROKE_CAPTURE_CHOICES}
            onValueChange={(value) => change({ field: 'capture', value })}
          />
        </Field>
        {needs_input_monitoring(shown) && (
          <div className="flex items-start gap-3 rounded-lg bg-warning-soft px-3 py-2.5 text-warning-soft-fg" data-input-monitoring="">
            <TriangleAlert className="mt-0.5 size-4 shrink-0" aria-hidden />
            <p className="flex-1 text-xs leading-5">{KEYS_NOT_HEARD}</p>
          </div>
        )}
        {capture !== 'off' && (
          <>
            <Field label="Badge style">
              <div className="flex max-w-md gap-2">
                <Select
                  name="keystroke-theme"
                  className="flex-1"
                  value={style.theme}
                  options={KEY_BADGE_THEME_CHOICES}
                  onValueChange={(value) => change({ field: 'theme', value })}
                />
                <Select
                  id={sizeId}
                  name="keystroke-size"
                  aria-label="Badge size"
                  className="flex-1"
                  value={style.size}
                  options={KEY_BADGE_SIZE_CHOICES}
                  onValueChange={(value) => change({ field: 'size', value })}
                />
              </div>
            </Field>
            <Field label="Badge position">
              <Select
                name="keystroke-position"
                className="max-w-64"
                value={style.position}
                options={KEY_BADGE_POSITION_CHOICES}
                onValueChange={(value) => change({ field: 'position', value })}
              />
            </Field>
          </>
        )}
        <p className="flex items-start gap-2 border-t border-line pt-4 text-xs leading-5 text-fg-subtle">
          <ShieldCheck className="mt-0.5 size-4 shrink-0 text-success-soft-fg" aria-hidden />
          Keys stay in the recording's folder on {PLACES.this_computer}. Nothing typed in password fields or other secure input is recorded, nor anything
          while paused. Turn badges off or remove them in the editor under Clicks & keys.
        </p>
      </div>
    </div>
  );
}
