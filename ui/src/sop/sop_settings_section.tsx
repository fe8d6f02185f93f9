import { ListChecks, ShieldCheck, TriangleAlert } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { error_text } from '../common/error_text';
import { Button } from '../common/ui/button';
import { Field } from '../common/ui/field';
import { Segmented } from '../common/ui/segmented';
import { Switch } from '../common/ui/switch';
import { toast } from '../common/ui/toast';
import { SettingsHeading } from '../common/ui/settings_section';
import { format_keys, PLACES } from '../common/platform_names';
import { useRegisteredShortcut } from '../desktop/registered_shortcut';
import { useWindowServices } from '../desktop/window_context';
import { parseSopCaptureState } from './sop_capture_state';
import { readSopSettings, SCREENSHOT_CHOICES, type SopSettings, sopSettingsNotices } from './sop_settings';

const SAVE_FAILED = 'Could not save the SOP capture settings';

function Notice({ text, onAllow }: { readonly text: string; readonly onAllow: () => void }) {
  return (
    <div className="flex items-start gap-3 rounded-lg bg-warning-soft px-3 py-2.5 text-warning-soft-fg" data-sop-notice="">
      <TriangleAlert className="mt-0.5 size-4 shrink-0" aria-hidden />
      <p className="flex-1 text-xs leading-5">{text}</p>
      <Button variant="outline" size="xs" onClick={onAllow}>
        Allow
      </Button>
    </div>
  );
}

/** The settings screen's SOP capture section: what captures record, and missing permissions. */
export function SopSettingsSection() {
  const { desktop_api, platform } = useWindowServices();
  const sopShortcut = useRegisteredShortcut('captureSop');
  const [settings, setSettings] = useState<SopSettings | null>(null);
  const [permissions, setPermissions] = useState<{ accessibility: boolean } | null>(null);
  // Saves answer in the order they were made; only the latest one's answer is shown.
  const latestSave = useRef(0);

  useEffect(() => {
    let live = true;
    desktop_api.sopSettings().then((reply) => {
      const read = readSopSettings(reply);
      if (live && read !== null) setSettings(read);
    }, () => undefined);
    desktop_api.sopCaptureState().then((reply) => {
      const state = parseSopCaptureState(reply);
      if (live && state !== null) setPermissions({ accessibility: state.accessibility });
    }, () => undefined);
    return () => {
      live = false;
    };
  }, [desktop_api]);

  if (settings === null) return <div data-sop-settings="" />;

  const change = (next: SopSettings) => {
    setSettings(next);
    const save = ++latestSave.current;
    desktop_api.saveSopSettings(next).then(
      (reply) => {
        const read = readSopSettings(reply);
        if (read !== null && save === latestSave.current) setSettings(read);
      },
      (error: unknown) => toast.error(error_text(error, SAVE_FAILED)),
    );
  };
  const notices = sopSettingsNotices(permissions);
  const shortcut = format_keys(sopShortcut, platform.os);
  return (
    <div className="flex flex-col pb-5" data-sop-settings="">
      <SettingsHeading
        title=" SOP capture"
        note={
          <span className="flex items-center gap-1.5">
            <ListChecks className="size-3.5 shrink-0" aria-hidden />
            Start from the bar's Screenshot view (SOP), {PLACES.tray}{shortcut === '' ? '' : ` or ${shortcut}`}. Each click becomes a written step with a screenshot taken just before it.
          </span>
        }
      />
      <div className="mx-5 flex flex-col gap-4">
        <Field label="Screenshots show">
          <Segmented
            label="Screenshots show"
            className="max-w-md"
            options={SCREENSHOT_CHOICES}
            value={settings.screenshot}
            onChange={(screenshot) => change({ ...settings, screenshot })}
          />
        </Field>
        <Switch label="Capture typing as steps" checked={settings.captureTyping} onChange={(captureTyping) => change({ ...settings, captureTyping })} />
        <Switch
          label="Show what was typed in step text"
          checked={settings.showTypedText}
          disabled={!settings.captureTyping}
          onChange={(showTypedText) => change({ ...settings, showTypedText })}
        />
        <Switch
          label="Suggest blurs for emails, card numbers and keys"
          checked={settings.suggestBlur}
          onChange={(suggestBlur) => change({ ...settings, suggestBlur })}
        />
        {notices.accessibility && (
          <Notice
            text="Turn on the desktop's accessibility support (AT-SPI) in Settings → Accessibility so steps name the button or field you click."
            onAllow={() => void desktop_api.requestSopAccessibility().catch(() => undefined)}
          />
        )}
        <p className="flex items-start gap-2 border-t border-line pt-4 text-xs leading-5 text-fg-subtle">
          <ShieldCheck className="mt-0.5 size-4 shrink-0 text-success-soft-fg" aria-hidden />
          SOPs stay in the library folder on {PLACES.this_computer}. Password fields and secure input are never captured, and Vantorix's own windows never
          appear in screenshots.
        </p>
      </div>
    </div>
  );
}
