import { useEffect, useState } from 'react';
import { Select } from '../../common/ui/select';
import { useWindowServices } from '../../desktop/window_context';
import { DEFAULT_STACK_SETTINGS, dismiss_choices, read_stack_settings, type StackCorner, type StackSettings } from './stack_model';

const CORNERS: readonly { readonly value: StackCorner; readonly label: string }[] = [
  { value: 'bottom-right', label: 'Bottom-right corner' },
  { value: 'bottom-left', label: 'Bottom-left corner' },
];

const ABOUT =
  'Up to four screenshots and recordings stack in that corner of the display they came from. Hover a card for Copy and Save; ' +
  'its corners close, pin, edit and share it. Drag a card out to drop the file, or down to tuck the stack away.';

/** The "Preview stack" settings: where the stack stands and when unpinned cards close. */
export function StackSettingsBody() {
  const { desktop_api } = useWindowServices();
  const [settings, setSettings] = useState<StackSettings | null>(null);

  useEffect(() => {
    let live = true;
    desktop_api.captureStackSettings().then(
      (reply) => live && setSettings(read_stack_settings(reply) ?? DEFAULT_STACK_SETTINGS),
      () => live && setSettings(DEFAULT_STACK_SETTINGS),
    );
    return () => {
      live = false;
    };
  }, [desktop_api]);

  const change = (patch: Partial<StackSettings>) => {
    if (settings === null) return;
    const next = { ...settings, ...patch };
    setSettings(next);
    // The stack keeps what it had; the next look at these settings shows the stored values.
    desktop_api.saveCaptureStackSettings(next).catch(() => undefined);
  };

  const shown = settings ?? DEFAULT_STACK_SETTINGS;
  return (
    <div className="mx-5 flex flex-col gap-4" data-stack-settings="">
      <div className="flex items-center justify-between gap-4 text-sm text-fg">
        <span>Show captures in the</span>
        <Select
          name="stack-corner"
          aria-label="Show captures in the"
          className="w-64"
          value={shown.corner}
          disabled={settings === null}
          options={CORNERS}
          onValueChange={(value) => change({ corner: value === 'bottom-left' ? 'bottom-left' : 'bottom-right' })}
        />
      </div>
      <div className="flex items-center justify-between gap-4 text-sm text-fg">
        <span>Close unpinned cards</span>
        <Select
          name="stack-auto-dismiss"
          aria-label="Close unpinned cards"
          className="w-64"
          value={String(shown.autoDismissSeconds)}
          disabled={settings === null}
          options={dismiss_choices(shown.autoDismissSeconds).map((choice) => ({ value: String(choice.seconds), label: choice.label }))}
          onValueChange={(value) => change({ autoDismissSeconds: Number(value) })}
        />
      </div>
      <p className="text-xs leading-relaxed text-fg-subtle">{ABOUT}</p>
    </div>
  );
}
