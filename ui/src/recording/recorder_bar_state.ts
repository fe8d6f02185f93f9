import type { AreaSelection } from '../desktop/desktop_api';
import type { AreaState } from './area_settings';
import type { CountdownState } from './countdown_driver';
import type { DisplayEntry, WindowEntry } from './capture_targets';
import type { BarView, RecordMode, SelfTimer } from './record_modes';
import type { RecorderBarPrefs } from './recorder_bar_prefs';

export type KeystrokeMode = 'off' | 'shortcuts' | 'all';
export type PickerPurpose = 'record' | 'screenshot' | 'scrolling';

/** The global-shortcut actions the bar knows. */
export const SHORTCUT_ACTIONS = [
  'toggle-recorder',
  'capture-area',
  'capture-previous-area',
  'capture-screen',
  'capture-window',
  'record',
  'scroll-capture',
  'self-timer',
  'capture-text',
  'capture-sop',
] as const;
export type ShortcutAction = (typeof SHORTCUT_ACTIONS)[number];

export function isShortcutAction(value: string): value is ShortcutAction {
  return (SHORTCUT_ACTIONS as readonly string[]).includes(value);
}

export type PendingTarget =
  | { readonly kind: 'display'; readonly displayId?: number; readonly seconds?: number }
  | { readonly kind: 'window'; readonly window: WindowEntry };

export interface Microphone {
  readonly id: string;
  readonly name: string;
  readonly isDefault: boolean;
}

export interface Camera {
  readonly deviceId: string;
  readonly label: string;
}

/** What the bar shows and remembers while its window lives. */
export interface RecorderBarState {
  readonly prefs: RecorderBarPrefs;
  readonly view: BarView;
  readonly recordMode: RecordMode;
  readonly chosenWindow: WindowEntry | null;
  readonly displays: readonly DisplayEntry[];
  readonly microphones: readonly Microphone[];
  /** Why the microphone and the system's sound cannot be recorded; null while they can. */
  readonly soundUnavailable: string | null;
  readonly cameras: readonly Camera[];
  readonly permission: boolean | null;
  readonly permissionAsked: boolean;
  readonly keystrokeMode: KeystrokeMode | null;
  readonly countdown: CountdownState | null;
  readonly message: string | null;
  /** A start's failure or a source left out: kept, wrapped, until dismissed or the next recording. */
  readonly notice: string | null;
  readonly selfTimer: SelfTimer;
  readonly shownCount: number;
  readonly saving: boolean;
  readonly shooting: boolean;
  readonly pickerOpen: boolean;
  readonly openArea: AreaSelection | null;
  /** The area pickers' state as they last announced it; null before any announcement. */
  readonly areaState: AreaState | null;
  readonly pickerPurpose: PickerPurpose | null;
  readonly armed: ShortcutAction | null;
  readonly pendingTarget: PendingTarget | null;
  readonly waitingRecordMode: RecordMode | null;
  readonly areaForScreenshot: boolean;
  readonly scrolling: boolean;
  readonly windowForScreenshot: boolean;
  readonly areaSettingsOpen: boolean;
}

export function isKeystrokeMode(value: unknown): value is KeystrokeMode {
  return value === 'off' || value === 'shortcuts' || value === 'all';
}

/** The keystroke toggle's next mode: off goes back to the last mode that was on. */
export function nextKeystrokeMode(current: KeystrokeMode, lastOn: string | null): KeystrokeMode {
  if (current !== 'off') return 'off';
  return lastOn === 'all' ? 'all' : 'shortcuts';
}

export const KEYSTROKE_LABELS: Readonly<Record<KeystrokeMode, string>> = {
  all: 'Keystrokes: all keys (shown in Studio Mode)',
  shortcuts: 'Keystrokes: shortcuts (shown in Studio Mode)',
  off: 'Keystrokes off',
};

/** m:ss, or h:mm:ss from one hour on, of a time in milliseconds (seconds rounded, never negative). */
export function elapsedText(ms: number): string {
  const total = Math.max(0, Math.round(ms / 1000));
  const hours = Math.floor(total / 3600);
  const minutes = Math.floor((total % 3600) / 60);
  const seconds = String(total % 60).padStart(2, '0');
  return hours > 0 ? `${hours}:${String(minutes).padStart(2, '0')}:${seconds}` : `${minutes}:${seconds}`;
}

/** The size the bar's window needs for its content box, or null when it is not worth sending. */
export function barWindowSize(width: number, height: number, last: { width: number; height: number } | null) {
  const size = { width: Math.ceil(width) + 16, height: Math.ceil(height) + 16 };
  if (!(size.width > 16 && size.height > 16)) return null;
  if (last !== null && last.width === size.width && last.height === size.height) return null;
  return size;
}
