// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it } from 'vitest';
import type { Account } from '../../common/cloud/account';
import type { CloudContextValue } from '../../common/cloud/cloud_context';
import { OrgOnlyLatch } from '../../common/cloud/org_only_latch';
import { WebSwitchSource } from '../../common/cloud/web_switches';
import { FakeBackend } from '../../desktop/testing/fake_backend';
import { type CommandHandler, FakeCore } from '../../desktop/testing/fake_core';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { OrgAvatar } from './org_avatar';
import { personal_chosen_key } from './org_only_model';
import { TenantSettings } from './tenant_settings';
import { TenantSwitcher } from './tenant_switcher';

const ADA: Account = {
  signedIn: true,
  name: 'Ada Lovelace',
  email: 'Ada@example.test',
  organizationsEnabled: true,
  organizations: [
    { id: 'o1', name: 'Acme', role: 'org:admin', imageUrl: 'https://img.test/acme.png' },
    { id: 'o2', name: 'Bolt <b>Labs</b>', role: 'owner' },
  ],
  activeOrgId: 'o1',
};
const PERSONAL_CHOSEN = personal_chosen_key('email:ada@example.test');
const SETTINGS = { webUrl: 'https://app.test', convexUrl: 'https://backend.test', organizations: true };

function web(answer: unknown) {
  return new WebSwitchSource(async () => ({ ok: true, json: async () => answer }));
}

/** The switcher (or Settings' choice) for `account`, with the web application's switches and a backend that answers "organizations:mine". */
function draw(account: Account, options: { readonly commands?: Record<string, CommandHandler>; readonly mine?: unknown; readonly cloud?: Partial<CloudContextValue>; readonly settings?: boolean } = {}) {
  const core = new FakeCore({ refresh_account: () => account, set_active_tenant: ({ orgId }) => ({ ...account, activeOrgId: orgId }), ...options.commands });
  const backend = new FakeBackend();
  if (options.mine !== undefined) backend.answer('organizations:mine', options.mine);
  const cloud: Partial<CloudContextValue> = {
    status: 'signedIn',
    account,
    settings: SETTINGS,
    client: backend,
    convexAuth: 'authenticated',
    switches: web({ orgOnlyAccounts: options.mine !== undefined }),
    ...options.cloud,
  };
  const ui = options.settings === true ? <TenantSettings account={account} /> : <TenantSwitcher account={account} />;
  return { ...render_in_main_window(ui, { core, cloud }), core, backend };
}

const options = () => [...document.querySelectorAll<HTMLElement>('[data-tenant-option]')].map((row) => `${row.dataset.tenantOption} ${row.getAttribute('aria-checked')}`);

beforeEach(() => window.localStorage.clear());

describe('TenantSwitcher', { timeout: 30_000 }, () => {
  it('lists the Personal account and the organisations, refreshes on opening and switches with a notification', async () => {
    const { core } = draw(ADA);
    const button = screen.getByRole('button', { name: /Acme/ });
    expect(button.getAttribute('title')).toBe('Ada Lovelace: switch between your Personal account and your organizations');
    await userEvent.click(button);
    expect(core.callsOf('refresh_account')).toHaveLength(1);
    expect(await screen.findByRole('menu', { name: 'Switch account' })).toBeTruthy();
    expect(options()).toEqual(['personal false', 'o1 true', 'o2 false']);
    // A member's name from the backend stays text.
    expect(screen.getByText('Bolt <b>Labs</b>')).toBeTruthy();
    expect(screen.getByText('Owner')).toBeTruthy();
    expect(screen.getByText('Admin')).toBeTruthy();
    expect(screen.getByRole('menuitem', { name: 'Manage organization' })).toBeTruthy();

    await userEvent.click(screen.getByRole('menuitemradio', { name: /Bolt/ }));
    expect(core.callsOf('set_active_tenant')).toEqual([{ orgId: 'o2' }]);
    expect(await screen.findByText('Switched to Bolt <b>Labs</b>')).toBeTruthy();
    await waitFor(() => expect(screen.queryByRole('menu')).toBeNull());
  });

  it('does nothing for the active choice and shows a refused switch', async () => {
    const { core } = draw(ADA, { commands: { set_active_tenant: () => Promise.reject('You are not a member of that organization') } });
    await userEvent.click(screen.getByRole('button', { name: /Acme/ }));
    await userEvent.click(await screen.findByRole('menuitemradio', { name: /Acme/ }));
    expect(core.callsOf('set_active_tenant')).toEqual([]);
    await userEvent.click(screen.getByRole('button', { name: /Acme/ }));
    await userEvent.click(await screen.findByRole('menuitemradio', { name: /Personal/ }));
    expect(core.callsOf('set_active_tenant')).toEqual([{ orgId: null }]);
    expect(await screen.findByText('You are not a member of that organization')).toBeTruthy();
  });

  it.each<[string, Account, string | null, string | null]>([
    ['absent with organisations on but none listed', { ...ADA, organizations: [] }, null, null],
    ['absent with organisations off', { ...ADA, organizationsEnabled: false }, null, null],
    ['Personal for an active organisation the account does not list', { ...ADA, activeOrgId: 'o_gone' }, 'Personal', 'Ada Lovelace'],
    ['named after the e-mail without a name', { ...ADA, name: null }, 'Acme', 'Ada@example.test'],
    ['named "Signed in" without a name or e-mail', { ...ADA, name: null, email: null }, 'Acme', 'Signed in'],
  ])('is %s', (_case, account, text, who) => {
    draw(account, { commands: { refresh_account: () => Promise.reject('offline') } });
    const button = document.querySelector('[data-tenant-switcher]');
    expect(button?.querySelector('.truncate')?.textContent ?? null).toBe(text);
    expect(button?.getAttribute('title') ?? null).toBe(who === null ? null : `${who}: switch between your Personal account and your organizations`);
  });
});

describe('the organisation-only rules in the switcher', { timeout: 30_000 }, () => {
  const MINE = { orgOnly: true, personKey: 'email:ada@example.test', personal: { hasContent: false, movable: false }, defaultOrgId: 'o2', organizations: [] };

  it('hides an empty Personal account and moves the person from it to the default organisation once', async () => {
    const inPersonal = { ...ADA, activeOrgId: null };
    const latch = new OrgOnlyLatch();
    const first = draw(inPersonal, { mine: MINE, cloud: { orgOnlyLatch: latch } });
    await waitFor(() => expect(first.core.callsOf('set_active_tenant')).toEqual([{ orgId: 'o2' }]));
    first.unmount();
    // A second switcher of the same window (the flag is the window's) leaves the person alone.
    const second = draw(inPersonal, { mine: MINE, cloud: { orgOnlyLatch: latch } });
    await act(() => new Promise((done) => setTimeout(done, 10)));
    expect(second.core.callsOf('set_active_tenant')).toEqual([]);
    second.unmount();

    draw(ADA, { mine: MINE });
    await userEvent.click(screen.getByRole('button', { name: /Acme/ }));
    await screen.findByRole('menu');
    await waitFor(() => expect(options()).toEqual(['o1 true', 'o2 false']));
  });

  it('remembers that the person chose Personal themselves, and then never moves them back', async () => {
    const withContent = { ...MINE, personal: { hasContent: true, movable: true } };
    const chooser = draw(ADA, { mine: withContent });
    await userEvent.click(screen.getByRole('button', { name: /Acme/ }));
    await userEvent.click(await screen.findByRole('menuitemradio', { name: /Personal/ }));
    await waitFor(() => expect(window.localStorage.getItem(PERSONAL_CHOSEN)).toBe('1'));
    expect(chooser.core.callsOf('set_active_tenant')).toEqual([{ orgId: null }]);
    chooser.unmount();

    // The core announced the Personal account: a fresh window leaves the person there.
    const personal = draw({ ...ADA, activeOrgId: null }, { mine: MINE });
    await act(() => new Promise((done) => setTimeout(done, 10)));
    expect(personal.core.callsOf('set_active_tenant')).toEqual([]);
    // Choosing an organisation forgets the choice.
    await userEvent.click(screen.getByRole('button', { name: /Personal/ }));
    await userEvent.click(await screen.findByRole('menuitemradio', { name: /Acme/ }));
    await waitFor(() => expect(window.localStorage.getItem(PERSONAL_CHOSEN)).toBeNull());
  });

  it('turns organisations on first, and a failed save never tries again in this window', async () => {
    const off = { ...ADA, organizationsEnabled: false };
    const saves: unknown[] = [];
    const latch = new OrgOnlyLatch();
    const failing = draw(off, { mine: MINE, cloud: { orgOnlyLatch: latch }, commands: { save_settings: ({ settings }) => (saves.push(settings), Promise.reject('disk full')) } });
    await waitFor(() => expect(saves).toEqual([{ ...SETTINGS, organizations: true }]));
    failing.unmount();
    draw(off, { mine: MINE, cloud: { orgOnlyLatch: latch }, commands: { save_settings: ({ settings }) => (saves.push(settings), settings) } });
    await act(() => new Promise((done) => setTimeout(done, 10)));
    expect(saves).toHaveLength(1);

    // A save that works clears the flag, so the switch to the default organisation may follow.
    const fresh = new OrgOnlyLatch();
    const saved = draw(off, { mine: MINE, cloud: { orgOnlyLatch: fresh }, commands: { save_settings: ({ settings }) => settings } });
    await waitFor(() => expect(saved.core.callsOf('save_settings')).toHaveLength(1));
    await waitFor(() => expect(fresh.is_set).toBe(false));
  });

  it('treats a failed organizations:mine as no reply and a failed probe of the web application as not organisation-only', async () => {
    const { core } = draw({ ...ADA, activeOrgId: null }, { mine: new Error('down') });
    // Without a reply the target is the first owned organisation.
    await waitFor(() => expect(core.callsOf('set_active_tenant')).toEqual([{ orgId: 'o2' }]));
    const probeFailed = draw({ ...ADA, activeOrgId: null }, { cloud: { switches: new WebSwitchSource(async () => ({ ok: false, json: async () => null })) } });
    await act(() => new Promise((done) => setTimeout(done, 10)));
    expect(probeFailed.core.callsOf('set_active_tenant')).toEqual([]);
  });
});

describe('TenantSettings and OrgAvatar', { timeout: 30_000 }, () => {
  it('names the library uploads go to and offers to manage the active organisation', async () => {
    const opened: string[] = [];
    draw(ADA, { settings: true, cloud: { openWeb: (path) => opened.push(path) } });
    expect(screen.getByRole('heading', { name: 'Library' })).toBeTruthy();
    expect(document.querySelector('[data-tenant-note]')?.textContent).toBe(
      'Uploads, SOPs and the workspace pages use Acme. Personal and organization libraries are separate.',
    );
    await userEvent.click(screen.getByRole('button', { name: 'Manage organization' }));
    expect(opened).toEqual(['/settings/organization']);
    await userEvent.click(screen.getByRole('button', { name: 'Library' }));
    expect(await screen.findByRole('menu', { name: 'Library' })).toBeTruthy();
  });

  it('leaves out the separate-libraries line where Personal is not offered, and is absent without organisations', async () => {
    const { unmount } = draw(ADA, { settings: true, mine: { orgOnly: true, personKey: 'email:ada@example.test', personal: { hasContent: false } } });
    await waitFor(() => expect(document.querySelector('[data-tenant-note]')?.textContent).toBe('Uploads, SOPs and the workspace pages use Acme.'));
    unmount();
    draw({ ...ADA, organizations: [] }, { settings: true });
    expect(document.querySelector('[data-tenant-settings]')).toBeNull();
  });

  it('loads the picture without a referrer and falls back to the initials when it fails', () => {
    render_in_main_window(<OrgAvatar label="Acme Labs" imageUrl="https://img.test/a.png" />);
    const picture = document.querySelector('img')!;
    expect(picture.getAttribute('referrerpolicy')).toBe('no-referrer');
    fireEvent.error(picture);
    expect(document.querySelector('[data-avatar]')?.textContent).toBe('AL');
  });
});
