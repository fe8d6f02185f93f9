// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { Toaster } from '../../common/ui/toaster';
import { FakeCore } from '../../desktop/testing/fake_core';
import { WindowProvider } from '../../desktop/window_context';
import { screen_shortcut_defaults, type ShortcutSettings } from './shortcut_keys';
import { ShortcutSettingsSection } from './shortcut_settings_section';

const CORE_DEFAULTS: ShortcutSettings = {
  ...screen_shortcut_defaults,
  captureArea: 'Alt+Cmd+Shift+Digit3',
  captureScreen: 'Alt+Cmd+Shift+Digit4',
  capturePreviousArea: 'Alt+Cmd+Shift+Digit9',
  captureWindow: 'Alt+Cmd+Shift+Digit0',
};

function draw(save: (settings: ShortcutSettings) => unknown) {
  const core = new FakeCore({
    get_shortcuts: () => ({ settings: CORE_DEFAULTS, errors: { 'capture-text': 'The X server did not accept this shortcut: another application may hold it' } }),
    save_shortcuts: ({ settings }) => save(settings as ShortcutSettings),
    suspend_shortcuts: () => null,
  });
  render(
    <WindowProvider services={core.services()}>
      <ShortcutSettingsSection />
      <Toaster />
    </WindowProvider>,
  );
  return core;
}

const field = (label: string) => screen.getByRole('button', { name: new RegExp(`^${label}: `) });

describe('ShortcutSettingsSection', { timeout: 30_000 }, () => {
  it('records a combination while the core suspends its shortcuts, and saves it', async () => {
    const core = draw((settings) => ({ settings, errors: {} }));
    await waitFor(() => expect(field('Capture area').textContent).toBe('Alt+Super+Shift+3'));
    expect(screen.getByText('The X server did not accept this shortcut: another application may hold it')).toBeTruthy();
    await userEvent.click(field('Capture area'));
    expect(field('Capture area').textContent).toBe('Press keys…');
    expect(core.callsOf('suspend_shortcuts')).toEqual([{ suspended: true }]);
    await userEvent.keyboard('{Shift>}'); // a lone modifier keeps recording
    await userEvent.keyboard('{/Shift}{Control>}{Alt>}k{/Alt}{/Control}');
    await waitFor(() => expect(field('Capture area').textContent).toBe('Ctrl+Alt+K'));
    expect(core.callsOf('save_shortcuts').map((call) => (call.settings as ShortcutSettings).captureArea)).toEqual(['Ctrl+Alt+KeyK']);
    expect(core.callsOf('suspend_shortcuts')).toEqual([{ suspended: true }, { suspended: false }]);
    expect(screen.queryByText('The X server did not accept this shortcut: another application may hold it')).toBeNull();
  });

  it('keeps the shown combination and tells why when the core refuses it', async () => {
    draw(() => {
      throw 'Capture area and Capture screen use the same shortcut';
    });
    await waitFor(() => expect(field('Capture screen').textContent).toBe('Alt+Super+Shift+4'));
    await userEvent.click(field('Capture screen'));
    await userEvent.keyboard('{Meta>}{Alt>}{Shift>}3{/Shift}{/Alt}{/Meta}');
    expect(await screen.findByText('Capture area and Capture screen use the same shortcut')).toBeTruthy();
    expect(field('Capture screen').textContent).toBe('Alt+Super+Shift+4');
  });

  it('clears with Backspace, keeps with Escape, and offers the screen defaults', async () => {
    const core = draw((settings) => ({ settings, errors: {} }));
    await waitFor(() => expect(field('Record screen').textContent).toBe('Alt+Super+Shift+5'));
    await userEvent.click(field('Record screen'));
    await userEvent.keyboard('{Escape}');
    expect(field('Record screen').textContent).toBe('Alt+Super+Shift+5');
    await userEvent.click(field('Record screen'));
    await userEvent.keyboard('{Backspace}');
    await waitFor(() => expect(field('Record screen').textContent).toBe('None'));
    await userEvent.click(screen.getByRole('button', { name: 'Defaults' }));
    await waitFor(() => expect(screen.queryByRole('button', { name: 'Defaults' })).toBeNull());
    const last = core.callsOf('save_shortcuts').at(-1)?.settings as ShortcutSettings;
    expect(last).toEqual(screen_shortcut_defaults);
  });
});
