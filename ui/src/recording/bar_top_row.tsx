import { Library, ScrollText, Timer, X } from 'lucide-react';
import { Menu, MenuContent, MenuLabel, MenuRadioGroup, MenuRadioItem, MenuTrigger } from '../common/ui/menu';
import { HudButton, HudIconButton } from '../common/ui/hud';
import { type BarView, timerChoices, timerLabel } from './record_modes';

export interface FaceSwitchProps {
  readonly view: BarView;
  readonly disabled: boolean;
  readonly onChange: (view: BarView) => void;
}

const FACES: readonly [BarView, string][] = [
  ['screenshot', 'Screenshot'],
  ['record', 'Video'],
];

/** The two-way switch between the screenshot and the video tools. */
export function FaceSwitch({ view, disabled, onChange }: FaceSwitchProps) {
  return (
    <div role="radiogroup" aria-label="Bar view" className="flex rounded-lg bg-black/30 p-0.5">
      {FACES.map(([face, label]) => (
        <button
          key={face}
          type="button"
          role="radio"
          aria-checked={view === face}
          disabled={disabled}
          onClick={() => onChange(face)}
          className={
            view === face
              ? 'h-7 rounded-md bg-hud-raised px-3 text-xs font-semibold text-hud-fg shadow-xs'
              : 'h-7 rounded-md px-3 text-xs font-medium text-hud-fg-muted hover:text-hud-fg disabled:opacity-40'
          }
        >
          {label}
        </button>
      ))}
    </div>
  );
}

export function CloseButton({ onClose }: { readonly onClose: () => void }) {
  return (
    <HudIconButton title="Close (Esc)" onClick={onClose}>
      <X />
    </HudIconButton>
  );
}

export interface TimerMenuProps {
  readonly seconds: number;
  readonly title: string;
  readonly menuLabel: string;
  readonly disabled: boolean;
  readonly onChoose: (seconds: number) => void;
}

/** The self-timer of one kind of capture, as a menu of its choices. */
export function TimerMenu({ seconds, title, menuLabel, disabled, onChoose }: TimerMenuProps) {
  return (
    <Menu modal={false}>
      <MenuTrigger asChild disabled={disabled}>
        <HudButton title={title} pressed={seconds > 0}>
          <Timer />
          {timerLabel(seconds)}
        </HudButton>
      </MenuTrigger>
      <TimerChoices seconds={seconds} label={menuLabel} onChoose={onChoose} />
    </Menu>
  );
}

export function TimerChoices({
  seconds,
  label,
  onChoose,
}: {
  readonly seconds: number;
  readonly label: string;
  readonly onChoose: (seconds: number) => void;
}) {
  return (
    <MenuContent label={label} className="min-w-40">
      <MenuLabel>{label}</MenuLabel>
      <MenuRadioGroup value={String(seconds)} onValueChange={(value) => onChoose(Number(value))}>
        {timerChoices(seconds).map((choice) => (
          <MenuRadioItem key={choice} value={String(choice)}>
            {choice > 0 ? `${timerLabel(choice)} timer` : 'No timer'}
          </MenuRadioItem>
        ))}
      </MenuRadioGroup>
    </MenuContent>
  );
}

export function TeleprompterToggle({ on, onToggle }: { readonly on: boolean; readonly onToggle: () => void }) {
  return (
    <HudIconButton title="Teleprompter" pressed={on} onClick={onToggle}>
      <ScrollText />
    </HudIconButton>
  );
}

export function OpenLibraryButton({ onOpen }: { readonly onOpen: () => void }) {
  return (
    <HudIconButton title="Open library" onClick={onOpen}>
      <Library />
    </HudIconButton>
  );
}
