import { describe, expect, it } from 'vitest';
import {
  change_keystroke_settings,
  type KeystrokeSettings,
  needs_input_monitoring,
  read_keystroke_settings_reply,
} from './keystroke_settings';

const SHOWN: KeystrokeSettings = { capture: 'shortcuts', style: { theme: 'dark', size: 'medium', position: 'bottom' } };

describe('read_keystroke_settings_reply', () => {
  it.each([
    ['the core reply', { settings: SHOWN, permission: true }, { settings: SHOWN, permission: true }],
    ['no permission', { settings: SHOWN, permission: false }, { settings: SHOWN, permission: false }],
    ['an unknown capture', { settings: { ...SHOWN, capture: 'some' }, permission: true }, null],
    ['an unknown position', { settings: { ...SHOWN, style: { ...SHOWN.style, position: 'left' } }, permission: true }, null],
    ['no style', { settings: { capture: 'all' }, permission: true }, null],
    ['permission as text', { settings: SHOWN, permission: 'yes' }, null],
    ['null', null, null],
  ])('%s', (_name, reply, expected) => {
    expect(read_keystroke_settings_reply(reply)).toEqual(expected);
  });
});

describe('change_keystroke_settings', () => {
  it.each([
    ['capture', { field: 'capture', value: 'all' }, { ...SHOWN, capture: 'all' }],
    ['an unknown capture keeps the shown one', { field: 'capture', value: 'every' }, SHOWN],
    ['theme light', { field: 'theme', value: 'light' }, { ...SHOWN, style: { ...SHOWN.style, theme: 'light' } }],
    ['any other theme is dark', { field: 'theme', value: 'Light' }, SHOWN],
    ['size', { field: 'size', value: 'large' }, { ...SHOWN, style: { ...SHOWN.style, size: 'large' } }],
    ['position', { field: 'position', value: 'bottomRight' }, { ...SHOWN, style: { ...SHOWN.style, position: 'bottomRight' } }],
  ] as const)('%s', (_name, change, expected) => {
    expect(change_keystroke_settings(SHOWN, change)).toEqual(expected);
  });
});

describe('needs_input_monitoring', () => {
  it.each([
    ['off', false, false],
    ['off', true, false],
    ['shortcuts', false, true],
    ['shortcuts', true, false],
    ['all', false, true],
    ['all', true, false],
  ] as const)('capture %s with permission %s: %s', (capture, permission, expected) => {
    expect(needs_input_monitoring({ settings: { ...SHOWN, capture }, permission })).toBe(expected);
  });
});
