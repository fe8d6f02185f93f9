// @vitest-environment jsdom
import '../common/testing/dom_setup';
import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { MainWindow } from './main_window';
import { type CommandHandler, FakeCore } from '../desktop/testing/fake_core';
import { WindowProvider } from '../desktop/window_context';

function draw(commands: Record<string, CommandHandler> = {}, core = new FakeCore(commands)) {
  const rendered = render(
    <WindowProvider services={core.services()}>
      <MainWindow />
    </WindowProvider>,
  );
  return { core, ...rendered };
}

const signInButton = () => screen.getByRole('button', { name: 'Sign in to Vantorix' });
const settle = () => act(() => new Promise((done) => setTimeout(done, 0)));

describe('MainWindow', { timeout: 30_000 }, () => {
  it('counts an account the core cannot give as signed out, so the sign-in button never spins', async () => {
    draw();
    await waitFor(() => expect(signInButton().querySelector('.lucide-log-in')).not.toBeNull());
    expect(signInButton().querySelector('.animate-spin')).toBeNull();
  });

  it('spins while the account is checked and shows the account the core announces', async () => {
    const { core } = draw({ account: () => ({ signedIn: false }), refresh_account: () => new Promise(() => undefined) });
    await waitFor(() => expect(core.callsOf('refresh_account')).toHaveLength(1));
    expect(signInButton().querySelector('.animate-spin')).not.toBeNull();
    act(() => core.emit('vantorix-account', { signedIn: true, name: 'ada', email: 'ada@example.test' }));
    expect(await screen.findByRole('button', { name: 'Account menu' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Account menu' }).textContent).toBe('Aada · Signed in to Vantorix');
  });

  it('shows the failures of signing in that the core announces and of its own request', async () => {
    const { core } = draw();
    await settle();
    act(() => core.emit('vantorix-sign-in-error', 'The browser sign-in was cancelled'));
    expect(await screen.findByText('The browser sign-in was cancelled')).toBeTruthy();
    await userEvent.click(signInButton());
    expect(await screen.findByText('Command sign_in not found')).toBeTruthy();
  });

  it('opens the project, guide draft and settings section the core asks for', async () => {
    const { core } = draw();
    await settle();
    act(() => core.emit('open-project', { projectId: 'p1' }));
    expect(document.querySelector('[data-screen="editor"][data-project-id="p1"]')).not.toBeNull();
    act(() => core.emit('open-sop', { id: 'd1' }));
    expect(document.querySelector('[data-screen="sop"]')).not.toBeNull();
    act(() => core.emit('open-settings', { section: 'storage' }));
    expect(document.querySelector('[data-screen="settings"]')?.getAttribute('data-open-section')).toBe('storage');
    expect(document.querySelector('[aria-current="true"][data-settings-nav]')?.getAttribute('data-settings-nav')).toBe('account');
    act(() => core.emit('open-settings', { section: 'nowhere' }));
    expect(document.querySelector('[data-screen="settings"]')?.getAttribute('data-open-section')).toBe('');
    act(() => core.emit('open-project', { projectId: 'p1' }));
    act(() => core.emit('open-settings', {}));
    expect(document.querySelector('[data-screen="settings"]')?.getAttribute('data-open-section')).toBe('');
    // Odd payloads change nothing.
    act(() => core.emit('open-project', { id: 'p2' }));
    act(() => core.emit('open-sop', null));
    expect(document.querySelector('[data-screen="settings"]')).not.toBeNull();
  });

  it('undoes at once the registrations that finish after the window is gone', async () => {
    const core = new FakeCore();
    core.holdListens = true;
    const { unmount } = draw({}, core);
    unmount();
    core.releaseListens();
    await settle();
    for (const event of ['open-project', 'open-sop', 'open-settings', 'vantorix-account', 'desktop-link', 'local-mcp-request']) {
      expect(core.listenerCount(event), event).toBe(0);
    }
  });

  it('opens a desktop link waiting in the core at start', async () => {
    draw({
      take_desktop_link: () => ({ action: 'edit', videoId: 'v42', server: null }),
      list_projects: () => [{ id: 'p7', title: 'Launch', status: 'ready', origin: { kind: 'cloud', videoId: 'v42' } }],
    });
    await waitFor(() => expect(document.querySelector('[data-screen="editor"][data-project-id="p7"]')).not.toBeNull());
    expect(await screen.findByText('Opened your copy of “Launch”')).toBeTruthy();
  });

  it('opens the link an event brings when the core has none waiting', async () => {
    const core = new FakeCore({
      take_desktop_link: () => null,
      list_projects: () => [{ id: 'p8', title: 'Shared demo', status: 'ready', cloud: { videoId: 'v43' } }],
    });
    draw({}, core);
    await settle();
    act(() => core.emit('desktop-link', { action: 'edit', videoId: 'v43', server: null }));
    await waitFor(() => expect(document.querySelector('[data-screen="editor"][data-project-id="p8"]')).not.toBeNull());
  });
});
