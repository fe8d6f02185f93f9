import { describe, expect, it } from 'vitest';
import { format_keys, key_name, primary_modifier_flag, window_keys } from './platform_names';

describe('format_keys on Linux', () => {
  // Global shortcuts as the host parses them: Cmd, Command and CmdOrCtrl grab the Super key.
  it.each([
    ['Alt+Cmd+Shift+Digit8', 'Alt+Super+Shift+8'],
    ['Cmd+Shift+Digit2', 'Super+Shift+2'],
    [' cmdorctrl + Escape ', 'Super+Esc'],
    ['Command+KeyQ', 'Super+Q'],
    ['Option+Control+Tab', 'Ctrl+Alt+Tab'],
    ['Shift+Meta+Alt+Ctrl+Enter', 'Ctrl+Alt+Super+Shift+Enter'],
    ['Win+Backspace', 'Super+Backspace'],
    ['Ctrl+Delete', 'Ctrl+Delete'],
    ['Alt+PageUp', 'Alt+Page Up'],
    ['Alt+PageDown', 'Alt+Page Down'],
    ['Super+ArrowLeft', 'Super+←'],
    ['Ctrl+Numpad5', 'Ctrl+Num 5'],
    ['F13', 'F13'],
    ['', ''],
  ])('%s shows %s', (text, shown) => {
    expect(format_keys(text, 'linux')).toBe(shown);
  });

  it('shows nothing for no combination', () => {
    expect(format_keys(null, 'linux')).toBe('');
    expect(format_keys(undefined, 'linux')).toBe('');
  });
});

describe("a window's own keys", () => {
  // The pages take Ctrl as the primary modifier off macOS, so a window's own keys read Ctrl there.
  it.each([
    ['CmdOrCtrl+KeyZ', 'linux', 'Ctrl+Z'],
    ['CmdOrCtrl+Shift+KeyZ', 'linux', 'Ctrl+Shift+Z'],
    ['CmdOrCtrl+KeyS', 'linux', 'Ctrl+S'],
    ['CmdOrCtrl+KeyK', 'linux', 'Ctrl+K'],
    ['CmdOrCtrl+Enter', 'linux', 'Ctrl+Enter'],
    ['CmdOrCtrl+Plus', 'linux', 'Ctrl++'],
    ['CmdOrCtrl+Minus', 'linux', 'Ctrl+-'],
    ['Alt+Shift+ArrowRight', 'linux', 'Alt+Shift+→'],
    ['CmdOrCtrl+KeyZ', 'windows', 'Ctrl+Z'],
    ['CmdOrCtrl+Shift+KeyZ', 'macos', '⇧⌘Z'],
  ] as const)('%s on %s shows %s', (text, os, shown) => {
    expect(window_keys(text, os)).toBe(shown);
  });

  it('takes Ctrl as the primary modifier off macOS', () => {
    expect(primary_modifier_flag('linux')).toBe('ctrlKey');
    expect(primary_modifier_flag('windows')).toBe('ctrlKey');
    expect(primary_modifier_flag('macos')).toBe('metaKey');
  });
});

describe('key_name', () => {
  // Each key the reference platform draws as a glyph has a printed name on Linux; arrows stay arrows.
  it.each([
    ['Enter', 'Enter'],
    ['Backspace', 'Backspace'],
    ['Delete', 'Delete'],
    ['Escape', 'Esc'],
    ['Tab', 'Tab'],
    ['PageUp', 'Page Up'],
    ['PageDown', 'Page Down'],
    ['ArrowUp', '↑'],
    ['ArrowDown', '↓'],
    ['KeyA', 'A'],
    ['Digit0', '0'],
    ['Space', 'Space'],
  ])('%s is %s', (code, shown) => {
    expect(key_name(code, 'linux')).toBe(shown);
  });
});
