import { Camera, ScanText, ScrollText, Video, X } from 'lucide-react';
import type { ReactNode } from 'react';
import { Tooltip } from '../common/ui/tooltip';
import { CONFIRM_BAR_HEIGHT, confirmLabel } from './area_picker_layout';
import type { PickerPurpose } from './picker_query';
import { KEYS } from '../common/platform_names';

const ICONS: Readonly<Record<PickerPurpose, ReactNode>> = {
  record: <Video />,
  screenshot: <Camera />,
  text: <ScanText />,
  scrolling: <ScrollText />,
};

export interface PickerConfirmBarProps {
  readonly purpose: PickerPurpose;
  readonly top: number;
  readonly centreX: number;
  readonly onConfirm: () => void;
  readonly onCancel: () => void;
}

/** The owner window's bar under the area: confirm with the purpose's label, or cancel. */
export function PickerConfirmBar({ purpose, top, centreX, onConfirm, onCancel }: PickerConfirmBarProps) {
  const enter = KEYS.enter;
  const label = confirmLabel(purpose);
  return (
    <div
      data-confirm-bar=""
      // Pressing on the bar never starts a drag of the area below it.
      onPointerDown={(event) => event.stopPropagation()}
      className="absolute flex -translate-x-1/2 items-center gap-1.5 rounded-xl bg-hud p-1.5 shadow-hud ring-1 ring-hud-line"
      style={{ top, left: centreX, height: CONFIRM_BAR_HEIGHT }}
    >
      <Tooltip content={`${label} (${enter})`}>
        <button
          type="button"
          onClick={onConfirm}
          className="flex h-9 items-center gap-2 rounded-lg bg-picker-accent pr-1.5 pl-3 text-sm font-semibold text-white hover:brightness-110 [&_svg]:size-4"
        >
          {ICONS[purpose]}
          {label}
          <kbd className="ml-1 inline-flex h-5 min-w-5 items-center justify-center rounded-xs bg-white/20 px-1 font-sans text-2xs font-medium">
            {enter}
          </kbd>
        </button>
      </Tooltip>
      <Tooltip content="Cancel (Esc)">
        <button
          type="button"
          aria-label="Cancel"
          onClick={onCancel}
          className="flex size-9 items-center justify-center rounded-lg text-hud-fg-muted hover:bg-hud-hover hover:text-hud-fg [&_svg]:size-4"
        >
          <X />
        </button>
      </Tooltip>
    </div>
  );
}
