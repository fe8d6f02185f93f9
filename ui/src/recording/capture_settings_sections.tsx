import { ChevronDown } from 'lucide-react';
import { type ReactNode, useState } from 'react';
import { Button } from '../common/ui/button';
import { Menu, MenuContent, MenuRadioGroup, MenuRadioItem, MenuTrigger } from '../common/ui/menu';
import { useDraftText } from '../common/ui/use_draft_text';
import { useWindowServices } from '../desktop/window_context';
import {
  type DefaultRecordMode,
  type DefaultView,
  type ModeStorage,
  RECORD_MODE_LABELS,
  RECORD_MODES,
  readDefaultRecordMode,
  readDefaultView,
  readSelfTimer,
  setDefaultRecordMode,
  setDefaultView,
  timerLabel,
  writeSelfTimer,
} from './record_modes';
import { enterCustom, type TimerRow, timerRow, typedSeconds } from './self_timer_model';

const CUSTOM = 'custom';

function useModeStorage(): ModeStorage {
  const { capturePrefs } = useWindowServices();
  return { storage: capturePrefs.storage, write: (key, text) => capturePrefs.write_capture_pref(key, text) };
}

function Choice({
  label,
  value,
  options,
  onChange,
}: {
  readonly label: string;
  readonly value: string;
  readonly options: readonly (readonly [string, string])[];
  readonly onChange: (value: string) => void;
}) {
  const shown = options.find(([option]) => option === value)?.[1] ?? value;
  return (
    <Menu modal={false}>
      <MenuTrigger asChild>
        <Button size="sm" aria-label={label} className="min-w-36 justify-between">
          {shown}
          <ChevronDown className="text-fg-subtle" />
        </Button>
      </MenuTrigger>
      <MenuContent label={label} align="end">
        <MenuRadioGroup value={value} onValueChange={onChange}>
          {options.map(([option, text]) => (
            <MenuRadioItem key={option} value={option}>
              {text}
            </MenuRadioItem>
          ))}
        </MenuRadioGroup>
      </MenuContent>
    </Menu>
  );
}

function Row({ label, children }: { readonly label: string; readonly children: ReactNode }) {
  return (
    <div className="flex min-h-12 items-center justify-between gap-4 border-t border-line px-5 py-2 first:border-t-0">
      <span className="text-sm text-fg">{label}</span>
      <div className="flex items-center gap-2">{children}</div>
    </div>
  );
}

const FIXED_TIMERS: readonly (readonly [string, string])[] = [
  ['0', 'Off'],
  ['3', timerLabel(3)],
  ['5', timerLabel(5)],
  ['10', timerLabel(10)],
  [CUSTOM, 'Custom…'],
];

function TimerSetting({ label, row, onChange }: { readonly label: string; readonly row: TimerRow; readonly onChange: (row: TimerRow) => void }) {
  // The seconds are read when the field is left or Enter is pressed: a number out of range is
  // clamped then, and what is not a number keeps the seconds there were.
  const seconds = useDraftText<HTMLInputElement>(String(row.seconds), (text) => onChange({ seconds: typedSeconds(text, row.seconds), custom: true }));
  return (
    <Row label={label}>
      {row.custom && (
        <label className="flex items-center gap-1.5 text-sm text-fg-muted">
          <input
            type="text"
            inputMode="numeric"
            aria-label={`${label}, seconds`}
            {...seconds}
            className="h-8 w-16 rounded-md border border-line-strong bg-surface px-2 text-right text-sm tabular-nums"
          />
          s
        </label>
      )}
      <Choice
        label={label}
        value={row.custom ? CUSTOM : String(row.seconds)}
        options={FIXED_TIMERS}
        onChange={(value) => {
          onChange(value === CUSTOM ? enterCustom(row) : { seconds: Number(value), custom: false });
        }}
      />
    </Row>
  );
}

/** The "Self-timer" section of the settings: the countdowns before recordings and screenshots. */
export function SelfTimerSettings() {
  const modes = useModeStorage();
  // Read again each time the section is opened, so another window's change shows.
  const [stored] = useState(() => readSelfTimer(modes));
  const [record, setRecord] = useState(() => timerRow(stored.record));
  const [screenshot, setScreenshot] = useState(() => timerRow(stored.screenshot));
  const save = (next: { record: TimerRow; screenshot: TimerRow }) =>
    writeSelfTimer(modes, { record: next.record.seconds, screenshot: next.screenshot.seconds });
  return (
    <div data-settings="self-timer">
      <TimerSetting
        label="Before recording"
        row={record}
        onChange={(row) => {
          setRecord(row);
          save({ record: row, screenshot });
        }}
      />
      <TimerSetting
        label="Before a screenshot"
        row={screenshot}
        onChange={(row) => {
          setScreenshot(row);
          save({ record, screenshot: row });
        }}
      />
      <p className="border-t border-line px-5 py-3 text-xs text-fg-subtle">
        A countdown shows over what is being captured and is never in the capture. Click Record or Capture again, or press
        the shortcut again, to cancel it.
      </p>
    </div>
  );
}

const VIEWS: readonly (readonly [DefaultView, string])[] = [
  ['record', 'Video tools'],
  ['screenshot', 'Screenshot tools'],
  ['last', 'The last one used'],
];

/** The "Recorder bar" items of the settings: which face opens and which mode is highlighted. */
export function RecorderBarSettings() {
  const modes = useModeStorage();
  const [view, setView] = useState<DefaultView>(() => readDefaultView(modes));
  const [mode, setMode] = useState<DefaultRecordMode>(() => readDefaultRecordMode(modes));
  return (
    <div data-settings="recorder-bar">
      <Row label="When Vantorix opens, show">
        <Choice
          label="When Vantorix opens, show"
          value={view}
          options={VIEWS}
          onChange={(value) => {
            setDefaultView(modes, value);
            setView(readDefaultView(modes));
          }}
        />
      </Row>
      {RECORD_MODES.length > 1 && (
        <Row label="Record shortcut and highlighted button">
          <Choice
            label="Record shortcut and highlighted button"
            value={mode}
            options={[['last', 'The last one used'], ...RECORD_MODES.map((m) => [m, RECORD_MODE_LABELS[m]] as const)]}
            onChange={(value) => {
              const chosen = value as DefaultRecordMode;
              setDefaultRecordMode(modes, chosen);
              setMode(chosen);
            }}
          />
        </Row>
      )}
      <p className="border-t border-line px-5 py-3 text-xs text-fg-subtle">
        Switch views on the bar with Recording or Screenshot. The tray icon has the same choices.
      </p>
    </div>
  );
}
