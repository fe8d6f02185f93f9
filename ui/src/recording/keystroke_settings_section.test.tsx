// @vitest-environment jsdom
import '../common/testing/dom_setup';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { Toaster } from '../common/ui/toaster';
import { DEFAULT_PLATFORM_INFO, type PlatformInfo } from '../desktop/platform_info';
import { type CommandHandler, FakeCore } from '../desktop/testing/fake_core';
import { WindowProvider } from '../desktop/window_context';
import type { KeystrokeCapture, KeystrokeSettings } from './keystroke_settings';
import { KeystrokeSettingsSection } from './keystroke_settings_section';

const STYLE = { theme: 'dark', size: 'medium', position: 'bottom' } as const;
const MONITORING_NOTICE = /Keys cannot be recorded: the X server sends this app no key events/;

function draw({
  capture = 'off' as KeystrokeCapture,
  permission = true,
  save = (({ settings }) => ({ settings, permission })) as CommandHandler,
  platform = DEFAULT_PLATFORM_INFO as PlatformInfo,
} = {}) {
  const core = new FakeCore({
    keystroke_settings: () => ({ settings: { capture, style: STYLE }, permission }),
    save_keystroke_settings: save,
    open_privacy_settings: () => null,
  });
  render(
    <WindowProvider services={core.services(platform)}>
      <KeystrokeSettingsSection />
      <Toaster />
    </WindowProvider>,
  );
  return core;
}

const select = (name: string) => document.querySelector<HTMLButtonElement>(`[data-select="${name}"]`);
const valueOf = (name: string) => select(name)?.dataset['value'];
async function choose(trigger: HTMLElement, label: string) {
  await userEvent.click(trigger);
  await userEvent.click(await screen.findByRole('option', { name: label }));
}

describe('KeystrokeSettingsSection', { timeout: 30_000 }, () => {
  it.each([
    ['off', true, 'Keys are never recorded.', false, false],
    ['off', false, 'Keys are never recorded.', false, false],
    ['shortcuts', true, 'Plain typing is not recorded.', true, false],
    ['shortcuts', false, 'Plain typing is not recorded.', true, true],
    ['all', true, 'Review the Keys track before sharing.', true, false],
    ['all', false, 'Review the Keys track before sharing.', true, true],
  ] as const)('capture %s with permission %s', async (capture, permission, hint, badges, notice) => {
    draw({ capture, permission });
    await waitFor(() => expect(valueOf('keystroke-capture')).toBe(capture));
    expect(screen.getByText(new RegExp(hint))).toBeTruthy();
    expect(select('keystroke-theme') !== null).toBe(badges);
    expect(select('keystroke-position') !== null).toBe(badges);
    expect(screen.queryByRole('combobox', { name: 'Badge size' }) !== null).toBe(badges);
    expect(screen.queryByText(MONITORING_NOTICE) !== null).toBe(notice);
    expect(screen.getByText(/Keys stay in the recording's folder/)).toBeTruthy();
  });

  it('saves a change at once and shows what the core stored, with its permission', async () => {
    const core = draw({ save: ({ settings }) => ({ settings, permission: false }) });
    await waitFor(() => expect(select('keystroke-capture')).not.toBeNull());
    await choose(select('keystroke-capture')!, 'All keys');
    expect(core.callsOf('save_keystroke_settings')).toEqual([{ settings: { capture: 'all', style: STYLE } }]);
    expect(await screen.findByText(MONITORING_NOTICE)).toBeTruthy();
    // X11 has no consent to give: the notice names the cause and opens nothing.
    expect(screen.queryByRole('button', { name: 'Open settings' })).toBeNull();
    expect(core.callsOf('open_privacy_settings')).toEqual([]);

    await choose(screen.getByRole('combobox', { name: 'Badge size' }), 'Large');
    await choose(select('keystroke-theme')!, 'Light');
    const saved = core.callsOf('save_keystroke_settings').map((call) => call.settings as KeystrokeSettings);
    expect(saved.slice(1)).toEqual([
      { capture: 'all', style: { ...STYLE, size: 'large' } },
      { capture: 'all', style: { ...STYLE, size: 'large', theme: 'light' } },
    ]);
  });

  it('keeps the unsaved choice and tells why when the save fails', async () => {
    draw({
      capture: 'shortcuts',
      save: () => {
        throw 'File error: Permission denied';
      },
    });
    await waitFor(() => expect(select('keystroke-position')).not.toBeNull());
    await choose(select('keystroke-position')!, 'Top');
    expect(await screen.findByText('File error: Permission denied')).toBeTruthy();
    expect(valueOf('keystroke-position')).toBe('top');
  });

  it('says only that keys are not recorded where the platform has no key log', async () => {
    const core = draw({ platform: { ...DEFAULT_PLATFORM_INFO, features: { ...DEFAULT_PLATFORM_INFO.features, keystrokes: false } } });
    const note = await screen.findByText('Not available on Linux yet. Recordings will not have a Keys track.');
    expect(note.hasAttribute('data-unavailable')).toBe(true);
    expect(select('keystroke-capture')).toBeNull();
    expect(core.callsOf('keystroke_settings')).toEqual([]);
  });
});
