// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { SIGNED_OUT } from '../../common/cloud/account';
import { WebSwitchSource } from '../../common/cloud/web_switches';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { AccountMenu } from './account_menu';
import { WorkspaceSidebar } from './workspace_sidebar';

const ACCOUNT = {
  ...SIGNED_OUT,
  signedIn: true,
  name: 'ada',
  email: 'ada@example.test',
  organizationsEnabled: true,
  organizations: [{ id: 'o1', name: 'Acme', role: 'org:admin' }],
  activeOrgId: 'o1',
};

describe('AccountMenu signed in', { timeout: 30_000 }, () => {
  it('reads the account, lists its entries and opens them', async () => {
    const opened: string[] = [];
    const { router } = render_in_main_window(<AccountMenu isAdmin routeName="library" />, {
      cloud: { status: 'signedIn', account: ACCOUNT, openWeb: (path) => opened.push(path) },
    });
    const button = screen.getByRole('button', { name: 'Account menu' });
    expect(button.textContent).toBe('Aada · Acme');
    await userEvent.click(button);
    const menu = await screen.findByRole('menu');
    expect(within(menu).getAllByRole('menuitem').map((item) => item.textContent)).toEqual([
      'Account settings',
      'Notifications',
      'AI agents',
      'Organization settings',
      'Admin settings',
      'Sign out',
    ]);
    expect(within(menu).getByRole('menuitem', { name: 'Notifications' }).getAttribute('title')).toBe(
      'Opens Notifications on Vantorix in your browser',
    );
    await userEvent.click(within(menu).getByRole('menuitem', { name: 'AI agents' }));
    expect(router.current()).toEqual({ name: 'settings', section: 'agents' });
    await userEvent.click(screen.getByRole('button', { name: 'Account menu' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Organization settings' }));
    expect(opened).toEqual(['/settings/organization']);
  });

  it('shows a failing sign-out as a notification', async () => {
    render_in_main_window(<AccountMenu isAdmin={false} routeName="admin" />, {
      cloud: { status: 'signedIn', account: { ...ACCOUNT, name: null }, signOut: () => Promise.reject('Could not reach the keychain') },
    });
    const button = screen.getByRole('button', { name: 'Account menu' });
    expect(button.className).toContain('bg-primary');
    expect(button.textContent).toBe('Aada@example.test · Acme');
    await userEvent.click(button);
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Sign out' }));
    expect(await screen.findByText('Could not reach the keychain')).toBeTruthy();
  });
});

describe('the sidebar and the web switches', { timeout: 30_000 }, () => {
  it('drops the switches of an old address at once and follows the new answer', async () => {
    const answers: Record<string, () => Promise<unknown>> = {
      'https://one.test/api/features': async () => ({ docs: true, recordingLinks: true }),
      'https://two.test/api/features': () => new Promise(() => undefined),
    };
    const switches = new WebSwitchSource(async (url) => ({ ok: true, json: answers[url]! }));
    const settings = (webUrl: string) => ({ webUrl, convexUrl: 'https://backend.test', organizations: false });
    const items = () => [...document.querySelectorAll<HTMLElement>('[data-sidebar-item]')].map((item) => item.dataset.sidebarItem);
    const { setCloud } = render_in_main_window(<WorkspaceSidebar routeName="library" />, {
      cloud: { status: 'signedIn', switches, settings: settings('https://one.test') },
    });
    await waitFor(() => expect(items()).toContain('docs'));
    expect(items()).toEqual(['clients', 'record', 'library', 'reviews', 'recordingLinks', 'docs', 'transcripts', 'analytics']);
    act(() => setCloud({ status: 'signedIn', switches, settings: settings('https://two.test') }));
    expect(items()).toEqual(['clients', 'record', 'library', 'reviews', 'transcripts', 'analytics']);
  });

  it('asks the web application nothing until the user signs in or opens a screen that needs it', async () => {
    const asked: string[] = [];
    const switches = new WebSwitchSource(async (url) => {
      asked.push(url);
      return { ok: true, json: async () => ({ docs: true }) };
    });
    const cloud = { switches, settings: { webUrl: 'https://one.test', convexUrl: 'https://backend.test', organizations: false } };
    const items = () => [...document.querySelectorAll<HTMLElement>('[data-sidebar-item]')].map((item) => item.dataset.sidebarItem);
    for (const status of ['checking', 'signedOut'] as const) {
      const { unmount } = render_in_main_window(
        <>
          <WorkspaceSidebar routeName="library" />
          <AccountMenu isAdmin={false} routeName="library" />
        </>,
        { cloud: { ...cloud, status } },
      );
      // The screens show their defaults meanwhile.
      expect(items()).toEqual(['clients', 'record', 'library', 'reviews', 'transcripts', 'analytics']);
      unmount();
    }
    await act(async () => {
      await Promise.resolve();
    });
    expect(asked).toEqual([]);

    const { setCloud } = render_in_main_window(<WorkspaceSidebar routeName="reviews" />, { cloud: { ...cloud, status: 'signedOut' } });
    await waitFor(() => expect(items()).toContain('docs'));
    expect(asked).toEqual(['https://one.test/api/features']);
    act(() => setCloud({ ...cloud, status: 'signedIn' }));
    expect(items()).toContain('docs');
  });
});
