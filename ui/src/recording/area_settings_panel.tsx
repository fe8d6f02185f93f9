import { Lock, LockOpen, Settings2, X } from 'lucide-react';
import type { KeyboardEvent } from 'react';
import { Checkbox } from '../common/ui/checkbox';
import { cn } from '../common/ui/cn';
import { useDraftText } from '../common/ui/use_draft_text';
import { MAX_PIXEL_SIDE, ratioPresets, sizePresets } from './area_settings';
import type { AreaSettingsActions } from './area_settings_actions';
import {
  committedNumber,
  digitsOnly,
  isRatioSelected,
  lockTitle,
  RATIO_SIDE_MAX,
  shownSize,
  sizeNote,
  unitText,
} from './area_settings_panel_model';
import { HudButton, HudIconButton, HudPanel } from '../common/ui/hud';
import { KEYS } from '../common/platform_names';

export const AREA_SETTINGS_TITLE = 'Area settings: aspect ratio, exact size and lock, size limits';

/** The gear that opens and closes the area settings panel. */
export function AreaSettingsButton({
  actions,
  open,
  className,
}: {
  readonly actions: AreaSettingsActions;
  readonly open: boolean;
  readonly className?: string;
}) {
  return (
    <HudIconButton title={AREA_SETTINGS_TITLE} pressed={open} className={className} onClick={() => actions.toggle()}>
      <Settings2 />
    </HudIconButton>
  );
}

interface NumberFieldProps {
  readonly label: string;
  readonly value: number | null;
  readonly maximum: number;
  readonly onCommit: (value: number) => void;
  readonly disabled?: boolean;
}

/**
 * Digits only; commits on losing focus or Enter. Escape drops an edit without reaching the bar; with
 * nothing to drop it goes on to the bar, which closes the panel.
 */
function NumberField({ label, value, maximum, onCommit, disabled = false }: NumberFieldProps) {
  const field = useDraftText<HTMLInputElement>(
    value === null ? '' : String(value),
    (text) => {
      const committed = committedNumber(text, value, maximum);
      if (committed !== null) onCommit(committed);
    },
    { accept: digitsOnly },
  );
  const keyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    field.onKeyDown(event);
    // Enter is the field's, never the bar's record key.
    if (event.key === 'Enter') event.stopPropagation();
  };
  return (
    <input
      type="text"
      inputMode="numeric"
      aria-label={label}
      disabled={disabled}
      {...field}
      onKeyDown={keyDown}
      className={cn(
        'h-7 w-16 rounded-md bg-white/10 px-2 text-right font-mono text-xs text-hud-fg tabular-nums ring-1 ring-hud-line',
        'outline-none focus:ring-hud-accent disabled:opacity-40',
      )}
    />
  );
}

function Heading({ children }: { readonly children: string }) {
  return <div className="text-2xs font-semibold tracking-wide text-hud-fg-faint uppercase">{children}</div>;
}

function Times() {
  return <span className="text-xs text-hud-fg-faint">×</span>;
}

const CHIP = 'h-7 px-2 text-2xs';

/** Aspect ratio, exact size and lock, size limits and quick capture of the area pickers. */
export function AreaSettingsPanel({ actions }: { readonly actions: AreaSettingsActions }) {
  const place = actions.place();
  const { settings, state } = place;
  const shown = shownSize(place);
  const locked = settings.exactSize !== null;
  const { limits } = settings;
  return (
    <HudPanel data-panel="area-settings" className="flex w-[340px] flex-col gap-3 p-3 [color-scheme:dark]">
      <div className="flex items-center justify-between">
        <span className="text-xs font-semibold text-hud-fg">Area settings</span>
        <HudIconButton title="Close (Esc)" onClick={() => actions.close()} className="size-6">
          <X />
        </HudIconButton>
      </div>

      <section className="flex flex-col gap-1.5">
        <Heading>Aspect ratio</Heading>
        <div className="flex flex-wrap gap-1">
          {ratioPresets
            .filter((preset) => preset.id !== 'custom')
            .map((preset) => (
              <HudButton
                key={preset.id}
                title={preset.hint ?? preset.label}
                pressed={isRatioSelected(settings, preset.id)}
                className={CHIP}
                onClick={() => actions.chooseRatio(preset.id)}
              >
                {preset.label}
              </HudButton>
            ))}
          <HudButton title="Custom" pressed={isRatioSelected(settings, 'custom')} className={CHIP} onClick={() => actions.chooseRatio('custom')}>
            Custom
          </HudButton>
        </div>
        {isRatioSelected(settings, 'custom') && (
          <div className="flex items-center gap-1.5">
            <span className="text-2xs text-hud-fg-muted">Custom ratio</span>
            <NumberField label="Ratio width" value={settings.customRatio.width} maximum={RATIO_SIDE_MAX} onCommit={(v) => actions.setCustomRatio('width', v)} />
            <span className="text-xs text-hud-fg-faint">:</span>
            <NumberField label="Ratio height" value={settings.customRatio.height} maximum={RATIO_SIDE_MAX} onCommit={(v) => actions.setCustomRatio('height', v)} />
          </div>
        )}
      </section>

      <section className="flex flex-col gap-1.5">
        <Heading>Size</Heading>
        <div className="flex items-center gap-1.5">
          <NumberField label="Width" value={shown?.width ?? null} maximum={MAX_PIXEL_SIDE} onCommit={(v) => actions.typeSize('width', v)} />
          <Times />
          <NumberField label="Height" value={shown?.height ?? null} maximum={MAX_PIXEL_SIDE} onCommit={(v) => actions.typeSize('height', v)} />
          <span className="font-mono text-2xs text-hud-fg-muted">{unitText(shown?.unit ?? 'px', state)}</span>
          <span className="flex-1" />
          <HudButton
            title={lockTitle(settings, shown)}
            pressed={locked}
            disabled={!locked && shown === null}
            className={CHIP}
            onClick={() => actions.toggleLock()}
          >
            {locked ? <Lock /> : <LockOpen />}
            {locked ? 'Locked' : 'Lock size'}
          </HudButton>
        </div>
        <div className="grid grid-cols-3 gap-1">
          {sizePresets.map((preset) => (
            <HudButton
              key={preset.label}
              title={`Lock the area to ${preset.width} × ${preset.height} px`}
              pressed={settings.exactSize?.width === preset.width && settings.exactSize.height === preset.height}
              className="h-auto flex-col items-start gap-0 px-2 py-1"
              onClick={() => actions.lockTo(preset)}
            >
              <span className="text-2xs text-hud-fg">{preset.label}</span>
              <span className="font-mono text-2xs text-hud-fg-faint tabular-nums">
                {preset.width}×{preset.height}
              </span>
            </HudButton>
          ))}
        </div>
        <p className="text-2xs leading-snug text-hud-fg-faint">{sizeNote(state)}</p>
      </section>

      <section className="flex flex-col gap-1.5 border-t border-hud-line pt-3">
        <Checkbox
          label="Size limits"
          checked={limits.enabled}
          onCheckedChange={(enabled) => actions.setLimits({ enabled })}
          className="[&_label]:text-xs [&_label]:text-hud-fg"
        />
        {(
          [
            ['Min', 'minWidth', 'minHeight'],
            ['Max', 'maxWidth', 'maxHeight'],
          ] as const
        ).map(([name, widthKey, heightKey]) => (
          <div key={name} className="flex items-center gap-1.5 pl-6">
            <span className="w-8 text-2xs text-hud-fg-muted">{name}</span>
            <NumberField label={`${name} width`} value={limits[widthKey]} maximum={MAX_PIXEL_SIDE} disabled={!limits.enabled} onCommit={(v) => actions.setLimits({ [widthKey]: v })} />
            <Times />
            <NumberField label={`${name} height`} value={limits[heightKey]} maximum={MAX_PIXEL_SIDE} disabled={!limits.enabled} onCommit={(v) => actions.setLimits({ [heightKey]: v })} />
            <span className="font-mono text-2xs text-hud-fg-muted">px</span>
          </div>
        ))}
      </section>

      <Checkbox
        label="Capture screenshots on release"
        note={`Skips the Capture button. Hold ${KEYS.shift} when releasing to adjust first.`}
        checked={settings.quickCapture}
        onCheckedChange={(quickCapture) => actions.setQuickCapture(quickCapture)}
        className="border-t border-hud-line pt-3 [&_label]:text-xs [&_label]:text-hud-fg [&_p]:text-2xs [&_p]:text-hud-fg-faint"
      />
    </HudPanel>
  );
}
