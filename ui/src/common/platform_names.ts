/** The operating systems a core may answer from `platform_info`. */
export type PlatformOs = 'macos' | 'windows' | 'linux';

/**
 * Who takes a combination: the host grabs a global shortcut for the whole desktop (there Cmd and
 * CmdOrCtrl are the Super key, as the host parses them), a window takes its own keys from the
 * page (there the primary modifier is Ctrl off macOS).
 */
export type KeyScope = 'global' | 'window';

/**
 * The places and things of the desktop this build runs on, as a person reads them. Screens take
 * these words instead of typing a place, so they name what exists on this computer.
 */
export const PLACES = {
  this_computer: 'this computer',
  This_computer: 'This computer',
  your_computer: 'your computer',
  desktop_app: 'the desktop app',
  show_in_folder: 'Show in folder',
  trash: 'the Trash',
  settings_app: 'Settings',
  open_settings: 'Open Settings',
  accessibility_page: 'Settings → Accessibility',
  microphone_page: 'Settings → Privacy → Microphone',
  tray: 'the system tray',
  taskbar: 'the taskbar',
  keyring: 'the system keyring',
  hidpi: 'HiDPI',
  os_name: 'Linux',
} as const;

const OS_NAMES: Readonly<Record<PlatformOs, string>> = { macos: 'macOS', windows: 'Windows', linux: PLACES.os_name };

/** "Not available on Linux yet": a feature the platform's core does not offer. */
export function unavailable_on(os: PlatformOs): string {
  return `Not available on ${OS_NAMES[os]} yet`;
}

/** The modifiers a combination holds, whatever words spelled them. */
export interface HeldModifiers {
  readonly ctrl: boolean;
  readonly alt: boolean;
  readonly super: boolean;
  readonly shift: boolean;
}

const KEY_WORDS: Readonly<Record<string, string>> = {
  Backquote: '`', Backslash: '\\', BracketLeft: '[', BracketRight: ']', Comma: ',', Equal: '=', Minus: '-', Period: '.',
  Quote: "'", Semicolon: ';', Slash: '/', Backspace: 'Backspace', Enter: 'Enter', Space: 'Space', Tab: 'Tab',
  Delete: 'Delete', End: 'End', Home: 'Home', PageDown: 'Page Down', PageUp: 'Page Up', ArrowDown: '↓',
  ArrowLeft: '←', ArrowRight: '→', ArrowUp: '↑', Escape: 'Esc', Plus: '+',
};

const WINDOWS_KEY_WORDS: Readonly<Record<string, string>> = {
  ...KEY_WORDS,
  Delete: 'Del', PageDown: 'PgDn', PageUp: 'PgUp', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up',
};

// The reference platform's key caps, kept for a core that answers "macos".
const MAC_KEY_CAPS: Readonly<Record<string, string>> = {
  ...KEY_WORDS,
  Backspace: '⌫', Enter: '↩', Tab: '⇥', Delete: '⌦', PageDown: '⇟', PageUp: '⇞', Escape: '⎋',
};

const KEY_TABLES: Readonly<Record<PlatformOs, Readonly<Record<string, string>>>> = {
  linux: KEY_WORDS,
  windows: WINDOWS_KEY_WORDS,
  macos: MAC_KEY_CAPS,
};

/** A key as its platform prints it, from its KeyboardEvent code ("Digit8" → "8", "Enter" → "Enter"). */
export function key_name(code: string, os: PlatformOs): string {
  const named = KEY_TABLES[os][code];
  if (named !== undefined) return named;
  return code.replace(/^Key(?=[A-Z]$)/, '').replace(/^Digit(?=\d$)/, '').replace(/^Numpad(?=\d$)/, 'Num ');
}

/** The modifiers of an accelerator's words, read as the host reads them for the scope. */
export function held_modifiers(words: readonly string[], os: PlatformOs, scope: KeyScope): HeldModifiers {
  const lower = new Set(words.map((word) => word.trim().toLowerCase()));
  const has = (...names: string[]) => names.some((name) => lower.has(name));
  const command = has('cmd', 'command');
  const either = has('cmdorctrl', 'cmdorcontrol', 'commandorctrl', 'commandorcontrol');
  const ctrl = has('ctrl', 'control');
  const superKey = has('super', 'meta', 'win');
  // Off macOS a window's primary key is Ctrl, while the host grabs Cmd and CmdOrCtrl as Super.
  const primaryIsCtrl = os !== 'macos' && scope === 'window';
  const commandIsCtrl = os === 'windows' || primaryIsCtrl;
  return {
    ctrl: ctrl || ((command || either) && commandIsCtrl),
    alt: has('alt', 'option'),
    super: superKey || ((command || either) && !commandIsCtrl),
    shift: has('shift'),
  };
}

/**
 * An accelerator text ("Alt+Cmd+Shift+Digit8", "CmdOrCtrl+KeyZ") as the platform prints it: on
 * Linux words joined by "+" in the order Ctrl, Alt, Super, Shift, then the key ("Alt+Super+Shift+8",
 * "Ctrl+Shift+Z"); empty for no combination.
 */
export function format_keys(text: string | null | undefined, os: PlatformOs, scope: KeyScope = 'global'): string {
  if (text === null || text === undefined || text.trim() === '') return '';
  const pieces = text.split('+').map((piece) => piece.trim());
  const key = pieces[pieces.length - 1] ?? '';
  const held = held_modifiers(pieces.slice(0, -1), os, scope);
  const keyText = key_name(key, os);
  if (os === 'macos') {
    return `${held.ctrl ? '⌃' : ''}${held.alt ? '⌥' : ''}${held.shift ? '⇧' : ''}${held.super ? '⌘' : ''}${keyText}`;
  }
  const words =
    os === 'windows'
      ? [held.ctrl && 'Ctrl', held.alt && 'Alt', held.shift && 'Shift', held.super && 'Win']
      : [held.ctrl && 'Ctrl', held.alt && 'Alt', held.super && 'Super', held.shift && 'Shift'];
  return [...words.filter((word): word is string => typeof word === 'string'), keyText].join('+');
}

/** A window's own key with the primary modifier ("KeyZ" → "Ctrl+Z" on Linux). */
export function window_keys(text: string, os: PlatformOs): string {
  return format_keys(text, os, 'window');
}

/** The key event flag that is a window's primary modifier: Meta on macOS, Ctrl elsewhere. */
export function primary_modifier_flag(os: PlatformOs): 'metaKey' | 'ctrlKey' {
  return os === 'macos' ? 'metaKey' : 'ctrlKey';
}

/** The menu entry that shows a file in the platform's file manager. */
export function reveal_label(os: PlatformOs): string {
  return os === 'windows' ? 'Show in Explorer' : PLACES.show_in_folder;
}

/**
 * Keys named in sentences of texts that have no platform record at hand (the area picker's hints,
 * a toast): this build's words for them.
 */
export const KEYS = {
  enter: key_name('Enter', 'linux'),
  shift: 'Shift',
  alt: 'Alt',
  undo: window_keys('CmdOrCtrl+KeyZ', 'linux'),
} as const;
