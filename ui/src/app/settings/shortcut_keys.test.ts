import { describe, expect, it } from 'vitest';
import {
  accelerator_from_key_event,
  differs_from_screen_defaults,
  format_accelerator,
  read_shortcuts_reply,
  screen_shortcut_defaults,
  with_screen_defaults,
} from './shortcut_keys';

const press = (code: string, held: string = '') => ({
  code,
  ctrlKey: held.includes('ctrl'),
  altKey: held.includes('alt'),
  metaKey: held.includes('meta'),
  shiftKey: held.includes('shift'),
});

describe('accelerator_from_key_event', () => {
  it.each([
    ['Digit3', 'alt meta shift', 'macos', 'Alt+Cmd+Shift+Digit3'],
    ['KeyK', 'ctrl alt meta shift', 'macos', 'Ctrl+Alt+Cmd+Shift+KeyK'],
    ['F5', '', 'macos', 'F5'],
    ['F24', '', 'windows', 'F24'],
    ['KeyA', '', 'macos', null],
    ['Escape', 'meta', 'macos', 'Cmd+Escape'],
    ['Backspace', 'shift', 'macos', 'Shift+Backspace'],
    ['Insert', 'meta', 'macos', null],
    ['ShiftLeft', 'shift', 'macos', null],
    ['MetaRight', 'meta', 'macos', null],
    ['OS', 'meta', 'macos', null],
    ['Digit2', 'ctrl shift', 'windows', 'Cmd+Shift+Digit2'],
    ['KeyQ', 'meta alt', 'windows', 'Alt+Super+KeyQ'],
    ['Numpad7', 'ctrl', 'macos', 'Ctrl+Numpad7'],
  ] as const)('%s with "%s" on %s gives %s', (code, held, platform, expected) => {
    expect(accelerator_from_key_event(press(code, held), platform)).toBe(expected);
  });
});

describe('format_accelerator', () => {
  it.each([
    ['Alt+Cmd+Shift+Digit3', 'macos', '⌥⇧⌘3'],
    ['Ctrl+Alt+Cmd+Shift+KeyK', 'macos', '⌃⌥⇧⌘K'],
    [' cmdorctrl + Escape ', 'macos', '⌘⎋'],
    ['Super+ArrowUp', 'macos', '⌘↑'],
    ['Cmd+Numpad5', 'macos', '⌘Num 5'],
    ['F5', 'macos', 'F5'],
    ['Cmd+Shift+Digit2', 'windows', 'Ctrl+Shift+2'],
    ['Alt+Super+PageDown', 'windows', 'Alt+Win+PgDn'],
    ['Control+Backquote', 'windows', 'Ctrl+`'],
    ['Alt+Cmd+Shift+Digit8', 'linux', 'Alt+Super+Shift+8'],
    ['Cmd+Shift+Digit2', 'linux', 'Super+Shift+2'],
    ['CmdOrCtrl+Comma', 'linux', 'Super+,'],
    ['Shift+Alt+Control+Super+KeyK', 'linux', 'Ctrl+Alt+Super+Shift+K'],
    ['', 'macos', ''],
    [null, 'windows', ''],
  ] as const)('%s on %s shows %s', (text, platform, shown) => {
    expect(format_accelerator(text, platform)).toBe(shown);
  });
});

describe('Defaults', () => {
  const coreDefaults = {
    ...screen_shortcut_defaults,
    captureArea: 'Alt+Cmd+Shift+Digit3',
    captureScreen: 'Alt+Cmd+Shift+Digit4',
    capturePreviousArea: 'Alt+Cmd+Shift+Digit9',
    captureWindow: 'Alt+Cmd+Shift+Digit0',
  };

  it('are offered right after a first start, whose core defaults differ for four actions', () => {
    expect(differs_from_screen_defaults(coreDefaults)).toBe(true);
    expect(differs_from_screen_defaults(screen_shortcut_defaults)).toBe(false);
  });

  it('swap the four combinations back and keep both switches', () => {
    const restored = with_screen_defaults({ ...coreDefaults, enabled: false, captureImmediately: true, selfTimer: 'F6' });
    expect(restored).toEqual({ ...screen_shortcut_defaults, enabled: false, captureImmediately: true });
  });
});

describe('read_shortcuts_reply', () => {
  it('fills what is missing from the screen defaults and keeps only text errors', () => {
    expect(read_shortcuts_reply({ settings: { record: 'F2', selfTimer: null, enabled: 'yes' }, errors: { record: 'x', bad: 3 } })).toEqual({
      settings: { ...screen_shortcut_defaults, record: 'F2' },
      errors: { record: 'x' },
    });
  });

  it.each([[null], ['{}'], [{ errors: {} }], [{ settings: [] }]])('refuses %j', (reply) => {
    expect(read_shortcuts_reply(reply)).toBeNull();
  });
});
