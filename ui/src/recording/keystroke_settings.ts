/** Which keys a recording logs. */
export type KeystrokeCapture = 'off' | 'shortcuts' | 'all';
export type KeyBadgeTheme = 'dark' | 'light';
export type KeyBadgeSize = 'small' | 'medium' | 'large';
export type KeyBadgePosition = 'bottom' | 'bottomLeft' | 'bottomRight' | 'top';

export interface KeyBadgeStyle {
  readonly theme: KeyBadgeTheme;
  readonly size: KeyBadgeSize;
  readonly position: KeyBadgePosition;
}

export interface KeystrokeSettings {
  readonly capture: KeystrokeCapture;
  readonly style: KeyBadgeStyle;
}

/** The reply of `keystroke_settings` and `save_keystroke_settings`. */
export interface KeystrokeSettingsReply {
  readonly settings: KeystrokeSettings;
  /** Whether the system lets this application watch the keyboard. */
  readonly permission: boolean;
}

export interface Choice<Value extends string> {
  readonly value: Value;
  readonly label: string;
}

export const KEYSTROKE_CAPTURE_CHOICES: readonly Choice<KeystrokeCapture>[] = [
  { value: 'off', label: 'Off' },
  { value: 'shortcuts', label: 'Shortcuts only' },
  { value: 'all', label: 'All keys' },
];

export const KEY_BADGE_THEME_CHOICES: readonly Choice<KeyBadgeTheme>[] = [
  { value: 'dark', label: 'Dark' },
  { value: 'light', label: 'Light' },
];

export const KEY_BADGE_SIZE_CHOICES: readonly Choice<KeyBadgeSize>[] = [
  { value: 'small', label: 'Small' },
  { value: 'medium', label: 'Medium' },
  { value: 'large', label: 'Large' },
];

export const KEY_BADGE_POSITION_CHOICES: readonly Choice<KeyBadgePosition>[] = [
  { value: 'bottom', label: 'Bottom' },
  { value: 'bottomLeft', label: 'Bottom left' },
  { value: 'bottomRight', label: 'Bottom right' },
  { value: 'top', label: 'Top' },
];

export const KEYSTROKE_CAPTURE_HINTS: Readonly<Record<KeystrokeCapture, string>> = {
  off: 'Keys are never recorded.',
  shortcuts: 'Records keys pressed with Ctrl, Alt or Super, such as Ctrl+C. Plain typing is not recorded.',
  all: 'Also records typed text and keys such as Enter. Review the Keys track before sharing.',
};

function oneOf<Value extends string>(choices: readonly Choice<Value>[], value: unknown): Value | null {
  return choices.find((choice) => choice.value === value)?.value ?? null;
}

/** The reply of either keystroke command, or null when it does not have the shape the core writes. */
export function read_keystroke_settings_reply(reply: unknown): KeystrokeSettingsReply | null {
  if (typeof reply !== 'object' || reply === null) return null;
  const { settings, permission } = reply as { settings?: unknown; permission?: unknown };
  if (typeof permission !== 'boolean' || typeof settings !== 'object' || settings === null) return null;
  const { capture, style } = settings as { capture?: unknown; style?: unknown };
  if (typeof style !== 'object' || style === null) return null;
  const { theme, size, position } = style as { theme?: unknown; size?: unknown; position?: unknown };
  const read = {
    capture: oneOf(KEYSTROKE_CAPTURE_CHOICES, capture),
    theme: oneOf(KEY_BADGE_THEME_CHOICES, theme),
    size: oneOf(KEY_BADGE_SIZE_CHOICES, size),
    position: oneOf(KEY_BADGE_POSITION_CHOICES, position),
  };
  if (read.capture === null || read.theme === null || read.size === null || read.position === null) return null;
  return { settings: { capture: read.capture, style: { theme: read.theme, size: read.size, position: read.position } }, permission };
}

/** One control's change. */
export type KeystrokeSettingsChange =
  | { readonly field: 'capture'; readonly value: string }
  | { readonly field: 'theme'; readonly value: string }
  | { readonly field: 'size'; readonly value: string }
  | { readonly field: 'position'; readonly value: string };

/**
 * The settings shown with one value replaced. The theme is "light" only when asked for by name;
 * any other value of a control keeps what was shown.
 */
export function change_keystroke_settings(shown: KeystrokeSettings, change: KeystrokeSettingsChange): KeystrokeSettings {
  switch (change.field) {
    case 'capture':
      return { ...shown, capture: oneOf(KEYSTROKE_CAPTURE_CHOICES, change.value) ?? shown.capture };
    case 'theme':
      return { ...shown, style: { ...shown.style, theme: change.value === 'light' ? 'light' : 'dark' } };
    case 'size':
      return { ...shown, style: { ...shown.style, size: oneOf(KEY_BADGE_SIZE_CHOICES, change.value) ?? shown.style.size } };
    case 'position':
      return { ...shown, style: { ...shown.style, position: oneOf(KEY_BADGE_POSITION_CHOICES, change.value) ?? shown.style.position } };
  }
}

// X11 lets every client hear the keyboard: there is nothing to allow, only a display that sends
// no key events to name.
export const KEYS_NOT_HEARD = 'Keys cannot be recorded: the X server sends this app no key events (XInput2). Until then, recordings have no keys.';

/** Whether the section tells the user that keys cannot be heard. */
export function needs_input_monitoring(reply: KeystrokeSettingsReply): boolean {
  return reply.settings.capture !== 'off' && !reply.permission;
}
