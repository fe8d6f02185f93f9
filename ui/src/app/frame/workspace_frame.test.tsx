// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { type Account, SIGNED_OUT } from '../../common/cloud/account';
import { WebSwitchSource } from '../../common/cloud/web_switches';
import { DEFAULT_PLATFORM_INFO } from '../../desktop/platform_info';
import { useRoute } from '../../desktop/router/router_context';
import { FakeBackend } from '../../desktop/testing/fake_backend';
import { FakeCore } from '../../desktop/testing/fake_core';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { WorkspaceFrame } from './workspace_frame';

// The shipped build's flags: the SOP capture is on.
vi.mock('../../desktop/app_config', async (original) => {
  const actual = await original<typeof import('../../desktop/app_config')>();
  return { ...actual, app_config: { ...actual.app_config, features: { ...actual.app_config.features, sop: true } } };
});

const SIGNED_IN = { ...SIGNED_OUT, signedIn: true, name: 'ada lovelace', email: 'ada@example.test' };

function Frame() {
  const route = useRoute();
  return (
    <WorkspaceFrame routeName={route.name}>
      <p data-testid="screen">{route.name}</p>
    </WorkspaceFrame>
  );
}

function signedIn(backend: FakeBackend, account: Account = SIGNED_IN) {
  return { status: 'signedIn' as const, account, client: backend, convexAuth: 'authenticated' as const };
}

const IN_ACME: Account = {
  ...SIGNED_IN,
  organizationsEnabled: true,
  organizations: [{ id: 'o1', name: 'Acme', role: 'org:member' }],
  activeOrgId: 'o1',
};

const views = () => screen.queryAllByRole('button').filter((button) => button.dataset.libraryView !== undefined).map((button) => button.textContent);

describe('WorkspaceFrame signed out', { timeout: 30_000 }, () => {
  it('shows only "All items", a disabled "New folder" and the sign-in button', () => {
    render_in_main_window(<Frame />);
    expect(views()).toEqual(['All items']);
    expect(screen.getByRole('button', { name: 'New folder' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Sign in to Vantorix' })).toBeTruthy();
    expect(screen.queryByLabelText(/unread review updates/)).toBeNull();
  });

  it.each([
    ['macos', ''],
    ['windows', 'Vantorix'],
  ] as const)('leaves an empty band above the logo for window buttons on %s only', (os, topmost) => {
    render_in_main_window(<Frame />, { platform: { ...DEFAULT_PLATFORM_INFO, os } });
    expect(document.querySelector('aside')?.firstElementChild?.textContent).toBe(topmost);
  });

  it('returns to the library from a library type through its views', async () => {
    const { router } = render_in_main_window(<Frame />, { route: { name: 'screenshots' } });
    expect(screen.getByRole('button', { name: 'Library' }).getAttribute('aria-current')).toBe('page');
    await userEvent.click(screen.getByRole('button', { name: 'All items' }));
    expect(router.current()).toEqual({ name: 'library' });
  });

  it('opens the recorder from the record item and shows its failure', async () => {
    const { core } = render_in_main_window(<Frame />);
    await userEvent.click(screen.getByRole('button', { name: 'Record' }));
    expect(core.callsOf('show_recorder')).toEqual([{ mode: 'record' }]);
    expect(await screen.findByText('Command show_recorder not found')).toBeTruthy();
  });

  it('shows the SOP capture disabled with the reason where the platform lacks it', async () => {
    render_in_main_window(<Frame />, { platform: { os: 'macos', features: { sopCapture: false } } });
    await userEvent.click(screen.getByRole('button', { name: 'More ways to capture' }));
    const menu = await screen.findByRole('menu', { name: 'Capture' });
    const sop = within(menu).getByRole('menuitem', { name: /Start an SOP capture/ });
    expect(sop.getAttribute('aria-disabled')).toBe('true');
    expect(sop.getAttribute('title')).toBe('Not available on macOS yet');
    expect(sop.textContent).toBe('Start an SOP captureNot available on macOS yet');
    expect(within(menu).getByRole('menuitem', { name: /Take a screenshot/ }).getAttribute('aria-disabled')).toBeNull();
  });

  it('starts an SOP capture from the menu and shows its failure with the fallback', async () => {
    const { core } = render_in_main_window(<Frame />, { core: new FakeCore({ start_sop_capture: () => Promise.reject({}) }) });
    await userEvent.click(screen.getByRole('button', { name: 'More ways to capture' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: /Start an SOP capture/ }));
    expect(core.callsOf('start_sop_capture')).toEqual([{ withoutAccessibility: false }]);
    expect(await screen.findByText('Could not start Rizerer IZE')).toBeTruthy();
  });
});

describe('WorkspaceFrame signed in', { timeout: 30_000 }, () => {
  it('publishes the workspace folders, shows the badge and makes a folder', async () => {
    let finish: (id: unknown) => void = () => undefined;
    const backend = new FakeBackend((name) => (name === 'vantorixV2:createFolder' ? new Promise((done) => (finish = done)) : Promise.resolve(null)))
      .answer('reviews:badge', 150)
      .answer('vantorixV2:workspace', { folders: [{ _id: 'f1', name: 'Launch' }], organization: [] })
      .answer('adminSettings:viewer', { isAdmin: false });
    const { router, libraryView } = render_in_main_window(<Frame />, { cloud: signedIn(backend) });

    expect(await screen.findByText('99+')).toBeTruthy();
    expect(screen.getByLabelText('150 unread review updates')).toBeTruthy();
    await waitFor(() => expect(views()).toEqual(['All items', 'Favorites', 'Archive', 'Launch']));

    await userEvent.click(screen.getByRole('button', { name: 'New folder' }));
    const dialog = await screen.findByRole('dialog', { name: 'New folder' });
    const field = within(dialog).getByLabelText('Folder name');
    const create = within(dialog).getByRole('button', { name: 'Create folder' });
    expect(document.activeElement).toBe(field);
    await userEvent.type(field, '   ');
    expect(create).toHaveProperty('disabled', true);
    await userEvent.type(field, ' Q3 launch ');
    expect(field).toHaveProperty('maxLength', 80);
    await userEvent.click(create);
    expect(backend.mutations).toEqual([{ name: 'vantorixV2:createFolder', args: { name: 'Q3 launch' } }]);
    expect(field).toHaveProperty('disabled', true);
    expect(within(dialog).getByRole('button', { name: 'Cancel' })).toHaveProperty('disabled', true);
    await userEvent.keyboard('{Escape}');
    expect(screen.getByRole('dialog', { name: 'New folder' })).toBeTruthy();

    act(() => router.navigate({ name: 'transcripts' }));
    await act(async () => finish('f2'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(await screen.findByText('Folder created')).toBeTruthy();
    expect(libraryView.current().view).toBe('folder:f2');
    expect(router.current()).toEqual({ name: 'library' });
  });

  it('keeps the dialog and its name when the folder cannot be made', async () => {
    const backend = new FakeBackend(() => Promise.reject('You have too many folders')).answer('vantorixV2:workspace', { folders: [] });
    render_in_main_window(<Frame />, { cloud: signedIn(backend) });
    await waitFor(() => expect(screen.getByRole('button', { name: 'New folder' })).toHaveProperty('disabled', false));
    await userEvent.click(screen.getByRole('button', { name: 'New folder' }));
    await userEvent.type(screen.getByLabelText('Folder name'), 'Drafts');
    await userEvent.click(screen.getByRole('button', { name: 'Create folder' }));
    expect(await screen.findByText('You have too many folders')).toBeTruthy();
    expect(screen.getByLabelText('Folder name')).toHaveProperty('value', 'Drafts');
    expect(screen.getByLabelText('Folder name')).toHaveProperty('disabled', false);
  });

  it('loses only the piece whose subscription fails', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const backend = new FakeBackend().answer('reviews:badge', 3).answer('vantorixV2:workspace', new Error('workspace is down'));
    render_in_main_window(<Frame />, { cloud: signedIn(backend) });
    expect(await screen.findByText('3')).toBeTruthy();
    await waitFor(() => expect(warn).toHaveBeenCalledWith('Vantorix folders unavailable:', 'workspace is down'));
    expect(views()).toEqual(['All items']);
    expect(screen.getByTestId('screen').textContent).toBe('library');
    vi.restoreAllMocks();
  });

  it('takes the cloud part away when the watcher goes, returning to all items', async () => {
    const backend = new FakeBackend().answer('vantorixV2:workspace', { folders: [{ _id: 'f1', name: 'Launch' }] });
    const { libraryView, setCloud } = render_in_main_window(<Frame />, { cloud: signedIn(backend) });
    await waitFor(() => expect(views()).toContain('Launch'));
    act(() => libraryView.set_library_view({ view: 'folder:f1' }));
    setCloud({ status: 'signedOut' });
    expect(libraryView.current()).toMatchObject({ view: 'all', cloud: null });
    expect(views()).toEqual(['All items']);
  });
});

describe('WorkspaceFrame with organisations and documentation', { timeout: 30_000 }, () => {
  const banner = () => document.querySelector('[data-move-personal-banner]');

  it('draws the move banner over the screen once the backend accepted the client', async () => {
    const mine = { orgOnly: true, personKey: 'email:ada@example.test', personal: { movable: true }, organizations: [{ id: 'o1', name: 'Acme', active: true }] };
    const backend = new FakeBackend().answer('organizations:mine', mine);
    const { setCloud } = render_in_main_window(<Frame />, { cloud: { ...signedIn(backend, IN_ACME), convexAuth: 'pending' } });
    await act(() => new Promise((done) => setTimeout(done, 0)));
    expect(banner()).toBeNull();
    setCloud(signedIn(backend, IN_ACME));
    await waitFor(() => expect(banner()?.textContent).toContain('Move your personal items into Acme'));
    expect(banner()?.nextElementSibling?.tagName).toBe('MAIN');
  });

  it('lists the docs categories under the highlighted Docs item when the web application has a knowledge base', async () => {
    const web = (answer: unknown) => new WebSwitchSource(async () => ({ ok: true, json: async () => answer }));
    const settings = { webUrl: 'https://app.test', convexUrl: 'https://backend.test', organizations: false };
    const backend = new FakeBackend()
      .answer('kb:categories', [
        { _id: 'c1', name: 'Onboarding', order: 0, articleCount: 2 },
        { _id: 'c2', name: 'Billing', order: 1, articleCount: 0 },
        { name: 'No id' },
      ])
      .answer('docArticles:list', [{ _id: 'a1', categoryId: 'c1' }, { _id: 'a2', categoryId: 'c1' }, { _id: 'a3', categoryId: 'gone' }])
      .answer('docArticles:access', { enabled: false });
    const categories = () => [...document.querySelectorAll('[aria-label="Docs categories"] button')].map((row) => row.textContent);
    const listed = ['All articles3', 'Onboarding2', 'Billing0', 'Uncategorized1', 'Help centre'];
    const { router, setCloud } = render_in_main_window(<Frame />, {
      route: { name: 'docs' },
      cloud: { ...signedIn(backend), settings, switches: web({ docs: true, knowledgeBase: true }) },
    });
    await waitFor(() => expect(categories()).toEqual(listed));
    await userEvent.click(screen.getByRole('button', { name: /^Billing/ }));
    expect(router.current()).toEqual({ name: 'docs', category: 'c2' });
    expect(screen.getByRole('button', { name: /^Billing/ }).getAttribute('aria-current')).toBe('true');

    act(() => router.navigate({ name: 'library' }));
    expect(categories()).toEqual([]);
    act(() => router.navigate({ name: 'docs' }));
    await waitFor(() => expect(categories()).toEqual(listed));
    // Without the knowledge base the categories go, and the Docs item stays.
    setCloud({ ...signedIn(backend), settings: { ...settings, webUrl: 'https://other.test' }, switches: web({ docs: true }) });
    await waitFor(() => expect(document.querySelector('[data-sidebar-item="docs"]')).not.toBeNull());
    expect(categories()).toEqual([]);
  });
});
