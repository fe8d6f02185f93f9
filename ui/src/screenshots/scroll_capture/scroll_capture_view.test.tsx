// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeCore, type CommandHandler } from '../../desktop/testing/fake_core';
import { WindowProvider } from '../../desktop/window_context';
import { ScrollCaptureView } from './scroll_capture_view';

function draw(commands: Record<string, CommandHandler> = {}) {
  const core = new FakeCore({
    set_scroll_auto: () => true,
    finish_scroll_capture: () => ({ path: '/x.png', fileName: 'x.png', width: 1, height: 1 }),
    cancel_scroll_capture: () => null,
    open_privacy_settings: () => null,
    ...commands,
  });
  render(
    <WindowProvider services={core.services()}>
      <ScrollCaptureView />
    </WindowProvider>,
  );
  return core;
}

const report = (core: FakeCore, fields: Record<string, unknown>) =>
  act(() => core.emit('scroll-capture-progress', { height: 0, width: 1280, status: 'idle', auto: false, message: null, ...fields }));
const done = () => screen.getByRole('button', { name: 'Done' });

beforeEach(() => vi.useFakeTimers({ shouldAdvanceTime: true, now: new Date(2026, 11, 17, 9, 4, 5) }));
afterEach(() => vi.useRealTimers());

describe('the scroll-capture window', { timeout: 30_000 }, () => {
  it('starts with how to begin, no size and Done disabled', async () => {
    draw();
    await screen.findByText('Scroll inside the outline');
    expect(document.querySelector('[data-size]')).toBeNull();
    expect(done()).toHaveProperty('disabled', true);
  });

  it('shows an error report’s message in amber, as text', async () => {
    const core = draw();
    await report(core, { status: 'error', width: 0, message: '<b>The screenshot failed: gone</b>' });
    const line = await screen.findByText('<b>The screenshot failed: gone</b>');
    expect(line.className).toContain('text-scroll-warning');
    expect(document.querySelector('b')).toBeNull();
  });

  it('saves under the local time’s name and shows a failed finish, Done enabled again', async () => {
    const core = draw({
      finish_scroll_capture: () => {
        throw 'Nothing was captured';
      },
    });
    await report(core, { status: 'scrolling', height: 15000 });
    await screen.findByText('1,280 × 15,000 px');
    fireEvent.click(done());
    await screen.findByText('Nothing was captured');
    expect(core.callsOf('finish_scroll_capture')).toEqual([{ name: 'Vantorix Scrolling Screenshot 2026-12-17 at 09.04.05' }]);
    expect(done()).toHaveProperty('disabled', false);
  });

  it('presses Auto-scroll when the core allows it and leaves it when Accessibility is missing', async () => {
    let allowed = true;
    const core = draw({ set_scroll_auto: () => allowed });
    fireEvent.click(await screen.findByRole('button', { name: 'Auto-scroll' }));
    await screen.findByRole('button', { name: 'Stop' });
    expect(core.callsOf('set_scroll_auto')).toEqual([{ enabled: true }]);
    await report(core, { status: 'end', height: 900, auto: false });
    allowed = false;
    fireEvent.click(await screen.findByRole('button', { name: 'Auto-scroll' }));
    await screen.findByText('Auto-scroll needs Accessibility');
    expect(screen.getByRole('button', { name: 'Auto-scroll' }).getAttribute('aria-pressed')).toBe('false');
    fireEvent.click(screen.getByRole('button', { name: 'Open settings' }));
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(core.callsOf('open_privacy_settings')).toEqual([{ pane: 'accessibility' }]);
    expect(core.callsOf('cancel_scroll_capture')).toHaveLength(1);
  });
});
