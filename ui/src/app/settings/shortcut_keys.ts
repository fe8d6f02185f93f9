import { format_keys, type PlatformOs } from '../../common/platform_names';

/** The shortcut settings as the core keeps them: an accelerator text per action, or null for none. */
export interface ShortcutSettings {
  readonly enabled: boolean;
  readonly toggleRecorder: string | null;
  readonly captureArea: string | null;
  readonly captureScreen: string | null;
  readonly record: string | null;
  readonly scrollCapture: string | null;
  readonly captureText: string | null;
  readonly captureSop: string | null;
  readonly capturePreviousArea: string | null;
  readonly captureWindow: string | null;
  readonly selfTimer: string | null;
  readonly captureImmediately: boolean;
}

export type ShortcutKey = Exclude<keyof ShortcutSettings, 'enabled' | 'captureImmediately'>;

/** What `getShortcuts` and `saveShortcuts` answer: the settings and why an action's shortcut is off. */
export interface ShortcutsReply {
  readonly settings: ShortcutSettings;
  readonly errors: Readonly<Record<string, string>>;
}

export interface ShortcutActionRow {
  readonly action: string;
  readonly key: ShortcutKey;
  readonly label: string;
  readonly hint: string;
}

/** The section's rows, in display order. */
export const shortcut_action_rows: readonly ShortcutActionRow[] = [
  { action: 'toggle-recorder', key: 'toggleRecorder', label: 'Open Vantorix', hint: 'Shows the recorder bar (All-In-One), or hides it' },
  { action: 'capture-area', key: 'captureArea', label: 'Capture area', hint: 'Select an area to screenshot; starts from the last one' },
  { action: 'capture-previous-area', key: 'capturePreviousArea', label: 'Capture previous area', hint: 'The last area again' },
  { action: 'capture-screen', key: 'captureScreen', label: 'Capture screen', hint: 'Screenshot of the display under the pointer' },
  { action: 'capture-window', key: 'captureWindow', label: 'Capture window', hint: 'Screenshot of a window' },
  { action: 'scroll-capture', key: 'scrollCapture', label: 'Scrolling capture', hint: 'Select an area, then scroll it into one tall screenshot' },
  { action: 'self-timer', key: 'selfTimer', label: 'Self-timer', hint: 'Screenshot of the display after the self-timer (5 s when it is off)' },
  { action: 'capture-text', key: 'captureText', label: 'Capture text', hint: 'Select an area; its text is copied (read on this computer)' },
  { action: 'capture-sop', key: 'captureSop', label: 'Rizerer IZE', hint: 'Turns your clicks into written steps with screenshots; press again to finish' },
  { action: 'record', key: 'record', label: 'Record screen', hint: 'Opens the recording options, or stops a recording' },
];

/** The screen's own defaults, under the settings it receives and for its Defaults button. */
export const screen_shortcut_defaults: ShortcutSettings = {
  enabled: true,
  toggleRecorder: 'Cmd+Shift+Digit2',
  captureScreen: 'Alt+Cmd+Shift+Digit3',
  captureArea: 'Alt+Cmd+Shift+Digit4',
  record: 'Alt+Cmd+Shift+Digit5',
  scrollCapture: 'Alt+Cmd+Shift+Digit6',
  captureText: 'Alt+Cmd+Shift+Digit7',
  captureSop: 'Alt+Cmd+Shift+Digit8',
  captureWindow: 'Alt+Cmd+Shift+Digit9',
  capturePreviousArea: 'Alt+Cmd+Shift+Digit0',
  selfTimer: null,
  captureImmediately: false,
};

const NAMED_KEYS = [
  'Backquote', 'Backslash', 'BracketLeft', 'BracketRight', 'Comma', 'Equal', 'Minus', 'Period', 'Quote', 'Semicolon',
  'Slash', 'Backspace', 'Enter', 'Space', 'Tab', 'Delete', 'End', 'Home', 'PageDown', 'PageUp', 'ArrowDown',
  'ArrowLeft', 'ArrowRight', 'ArrowUp', 'Escape',
] as const;

/** Whether a key press's code names a key a shortcut may use. */
export function is_shortcut_key_code(code: string): boolean {
  return (
    /^Key[A-Z]$/.test(code) ||
    /^Digit[0-9]$/.test(code) ||
    /^Numpad[0-9]$/.test(code) ||
    /^F([1-9]|1[0-9]|2[0-4])$/.test(code) ||
    (NAMED_KEYS as readonly string[]).includes(code)
  );
}

function is_modifier_code(code: string): boolean {
  return /^(Meta|OS|Alt|Control|Shift)(Left|Right)?$/.test(code);
}

export interface KeyPress {
  readonly code: string;
  readonly ctrlKey: boolean;
  readonly altKey: boolean;
  readonly metaKey: boolean;
  readonly shiftKey: boolean;
}

/** The accelerator text a key press records, or null when it cannot be a shortcut. */
export function accelerator_from_key_event(press: KeyPress, platform: PlatformOs): string | null {
  if (is_modifier_code(press.code) || !is_shortcut_key_code(press.code)) return null;
  // The stored words stay the host's: on Windows Cmd is Ctrl; elsewhere Cmd is the Super key.
  const words =
    platform === 'windows'
      ? [press.altKey && 'Alt', press.ctrlKey && 'Cmd', press.metaKey && 'Super', press.shiftKey && 'Shift']
      : [press.ctrlKey && 'Ctrl', press.altKey && 'Alt', press.metaKey && 'Cmd', press.shiftKey && 'Shift'];
  const modifiers = words.filter((word): word is string => typeof word === 'string');
  if (modifiers.length === 0 && !/^F\d+$/.test(press.code)) return null;
  return [...modifiers, press.code].join('+');
}

/** The text shown on a shortcut's field: the combination the host registered, in the platform's words. */
export function format_accelerator(text: string | null | undefined, platform: PlatformOs): string {
  return format_keys(text, platform, 'global');
}

/** Whether any of the ten combinations differs from the screen's defaults. */
export function differs_from_screen_defaults(settings: ShortcutSettings): boolean {
  return shortcut_action_rows.some(({ key }) => settings[key] !== screen_shortcut_defaults[key]);
}

/** The settings with all ten combinations from the screen's defaults; the switches stay. */
export function with_screen_defaults(settings: ShortcutSettings): ShortcutSettings {
  const combinations = Object.fromEntries(shortcut_action_rows.map(({ key }) => [key, screen_shortcut_defaults[key]]));
  return { ...settings, ...combinations };
}

function is_record(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** A reply of the shortcut commands over the screen's defaults, or null when it is not one. */
export function read_shortcuts_reply(reply: unknown): ShortcutsReply | null {
  if (!is_record(reply) || !is_record(reply.settings)) return null;
  const given = reply.settings;
  const settings: Record<string, unknown> = { ...screen_shortcut_defaults };
  for (const name of Object.keys(screen_shortcut_defaults) as (keyof ShortcutSettings)[]) {
    const value = given[name];
    const isSwitch = name === 'enabled' || name === 'captureImmediately';
    if (isSwitch ? typeof value === 'boolean' : typeof value === 'string' || value === null) settings[name] = value;
  }
  const errors: Record<string, string> = {};
  if (is_record(reply.errors)) {
    for (const [action, message] of Object.entries(reply.errors)) if (typeof message === 'string') errors[action] = message;
  }
  return { settings: settings as unknown as ShortcutSettings, errors };
}
