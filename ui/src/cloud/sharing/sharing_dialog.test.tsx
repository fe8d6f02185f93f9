// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import type { SharingKind } from '../../common/cloud/item_sharing';
import { ALICE } from '../../common/cloud/testing/accounts';
import { Menu, MenuContent, MenuTrigger } from '../../common/ui/menu';
import { BackendFailure, FakeBackend } from '../../desktop/testing/fake_backend';
import { FakeCore } from '../../desktop/testing/fake_core';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { ClientWorkspaceSubmenu } from './client_workspace_submenu';
import { SharingDialog } from './sharing_dialog';

const ORG_RECORD = { kind: 'video', id: 'v1', library: 'org', visibility: 'org', canChange: true, isCreator: true, enabled: true, people: [], workspaces: [] };
const OPTIONS = {
  members: [
    { userId: 'me', name: 'Alice', email: 'alice@example.com', role: 'admin', isMe: true },
    { userId: 'u1', name: 'Ada <img src=x>', email: 'ada@example.test', role: 'member' },
    { userId: 'u2', name: 'Bob', email: 'bob@example.test', role: 'admin' },
  ],
  workspaces: [
    { id: 'w1', name: 'Acme launch', client: 'Acme' },
    { id: 'w2', name: 'Bolt', client: 'Bolt' },
  ],
};
const VIDEO = { visibility: 'private', shareToken: 'tok1', hasPassword: false };

function draw(kind: SharingKind, backend: FakeBackend, core = new FakeCore({ copy_text: () => null })) {
  const closed: boolean[] = [];
  const rendered = render_in_main_window(<SharingDialog kind={kind} id={kind === 'video' ? 'v1' : 'x1'} open onClose={() => closed.push(true)} />, {
    core,
    cloud: { status: 'signedIn', account: ALICE, client: backend, convexAuth: 'authenticated', settings: { webUrl: 'https://app.test/', convexUrl: 'https://b.test', organizations: true } },
  });
  return { ...rendered, closed };
}

const levels = () => screen.getAllByRole('radio').map((level) => `${level.dataset.level}${level.getAttribute('aria-checked') === 'true' ? '*' : ''}${(level as HTMLButtonElement).disabled ? ' disabled' : ''}`);
const save = () => document.querySelector<HTMLButtonElement>('[data-sharing-save]');

describe('who can see an item', { timeout: 30_000 }, () => {
  it('changes a video to specific people, searching and choosing, and saves that choice', async () => {
    const backend = new FakeBackend().answer('itemSharing:get', ORG_RECORD).answer('itemSharing:options', OPTIONS).answer('videos:get', VIDEO);
    draw('video', backend);
    expect(await screen.findByRole('heading', { name: 'Share video' })).toBeTruthy();
    expect(screen.getByText('Choose who in your organization can see it, and whether people outside it can open a public link.')).toBeTruthy();
    await waitFor(() => expect(levels()).toEqual(['private', 'people', 'workspace', 'org*']));
    expect(save()?.disabled).toBe(true);

    await userEvent.click(screen.getByRole('radio', { name: /Specific people/ }));
    expect(screen.getByRole('alert').textContent).toBe('Choose at least one person to share with.');
    expect(save()?.disabled).toBe(true);
    // The viewer is not offered; names from other members stay text.
    const members = screen.getByRole('list', { name: 'Members' });
    expect(within(members).getAllByRole('listitem').map((row) => row.textContent)).toEqual(['Ada <img src=x>ada@example.test', 'Bobbob@example.testAdmin']);
    await userEvent.type(screen.getByRole('searchbox', { name: 'Search people by name or email' }), '  BOB ');
    expect(within(screen.getByRole('list', { name: 'Members' })).getAllByRole('listitem')).toHaveLength(1);
    await userEvent.click(screen.getByRole('checkbox', { name: /Bob/ }));
    await userEvent.clear(screen.getByRole('searchbox'));
    await userEvent.type(screen.getByRole('searchbox'), 'zed');
    expect(screen.getByText('No one matches “zed”.')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Remove Bob' })).toBeTruthy();
    expect(screen.getByText('Organization admins can also see items shared with specific people.')).toBeTruthy();

    await userEvent.click(save()!);
    expect(backend.mutations).toEqual([{ name: 'itemSharing:set', args: { kind: 'video', id: 'v1', visibility: 'people', people: ['u2'] } }]);
    expect(await screen.findByText('Sharing updated')).toBeTruthy();
  });

  it('opens with a departed person ready to save, and sends only the people still chosen', async () => {
    const record = { ...ORG_RECORD, visibility: 'people', people: [{ userId: 'u1', name: 'Ada' }, { userId: 'gone', name: 'Gus', left: true }] };
    const backend = new FakeBackend().answer('itemSharing:get', record).answer('itemSharing:options', OPTIONS).answer('videos:get', VIDEO);
    draw('video', backend);
    await waitFor(() => expect(save()?.disabled).toBe(false));
    expect(document.querySelector('[data-departed]')?.textContent).toBe('GusLeft the organization');
    expect(screen.getByText('People who left the organization are removed when you save.')).toBeTruthy();
    await userEvent.click(save()!);
    expect(backend.mutations).toEqual([{ name: 'itemSharing:set', args: { kind: 'video', id: 'v1', visibility: 'people', people: ['u1'] } }]);
  });

  it('keeps the unsaved choice when the save is refused, so Save can be pressed again', async () => {
    const backend = new FakeBackend(async () => {
      throw new BackendFailure('Only admins can share with workspaces');
    })
      .answer('itemSharing:get', ORG_RECORD)
      .answer('itemSharing:options', OPTIONS)
      .answer('videos:get', VIDEO);
    draw('video', backend);
    await userEvent.click(await screen.findByRole('radio', { name: /Client workspace/ }));
    await userEvent.type(screen.getByRole('searchbox', { name: 'Search client workspaces' }), 'acme');
    const rows = screen.getByRole('list', { name: 'Client workspaces' });
    expect(within(rows).getAllByRole('listitem').map((row) => row.textContent)).toEqual(['Acme launchAcme']);
    await userEvent.click(within(rows).getByRole('checkbox'));
    await userEvent.click(save()!);
    expect(await screen.findByText('Only admins can share with workspaces')).toBeTruthy();
    expect(levels()).toContain('workspace*');
    expect(save()?.disabled).toBe(false);
    expect(backend.mutations).toHaveLength(1);
  });

  it.each<[string, Record<string, unknown>, SharingKind, string[], string | null]>([
    ['locks a record with visibility off and shows no Save', { canChange: false, enabled: false }, 'video', ['private disabled', 'people disabled', 'workspace disabled', 'org* disabled'], 'Item visibility is turned off for this installation.'],
    ['keeps "Only me" from a published article', { published: true }, 'doc', ['private disabled', 'people', 'workspace', 'org*'], null],
    ['keeps "Only me" usable for a published article already there', { published: true, visibility: 'private' }, 'doc', ['private*', 'people', 'workspace', 'org'], null],
  ])('%s', async (_case, patch, kind, expected, lock) => {
    const backend = new FakeBackend().answer('itemSharing:get', { ...ORG_RECORD, ...patch }).answer('itemSharing:options', OPTIONS);
    draw(kind, backend);
    await waitFor(() => expect(levels()).toEqual(expected));
    expect(document.querySelector('[data-sharing-lock]')?.textContent ?? null).toBe(lock);
    expect(save() === null).toBe(lock !== null);
    if (kind === 'doc') {
      expect(screen.getByText("This article is published in the knowledge base, so Only me isn't available until you unpublish it.")).toBeTruthy();
      expect(screen.getByText("Articles don't have a public link. To show one outside your organization, publish it in the knowledge base.")).toBeTruthy();
    }
  });

  it('shows the personal-library note instead of the levels, and the public link still', async () => {
    const backend = new FakeBackend().answer('itemSharing:get', { ...ORG_RECORD, library: 'personal' }).answer('videos:get', VIDEO);
    draw('video', backend);
    expect(await screen.findByText('Your personal library is only you. Move items into an organization to share them with teammates.')).toBeTruthy();
    expect(screen.queryAllByRole('radio')).toEqual([]);
    expect(await screen.findByRole('switch', { name: 'Anyone with the link can watch' })).toBeTruthy();
    expect(backend.watching('itemSharing:options')).toBe(0);
  });

  it("shows each view's own failure line and keeps the rest working", async () => {
    const backend = new FakeBackend()
      .answer('itemSharing:get', new BackendFailure('This video was deleted'))
      .answer('videos:get', new Error('[Request ID: 9] Server Error'));
    draw('video', backend);
    expect(await screen.findByText('This video was deleted')).toBeTruthy();
    expect(await screen.findByText("Couldn't load this video's link.")).toBeTruthy();
    const members = new FakeBackend().answer('itemSharing:get', { ...ORG_RECORD, visibility: 'people', people: [{ userId: 'u1' }] }).answer('itemSharing:options', new Error('down'));
    draw('screenshot', members);
    expect(await screen.findByText("Couldn't load the organization's members.")).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Remove Member' })).toBeTruthy();
  });
});

describe('the public link of each kind', { timeout: 30_000 }, () => {
  it("turns a video's link on through the backend and shows a refusal while the stored state stays", async () => {
    const backend = new FakeBackend(async (name) => {
      if (backend.mutations.length > 1) throw new BackendFailure('Set a password first');
      if (name === 'videoShares:setVisibility') backend.push('videos:get', { ...VIDEO, visibility: 'public' });
      return null;
    })
      .answer('itemSharing:get', ORG_RECORD)
      .answer('itemSharing:options', OPTIONS)
      .answer('videos:get', VIDEO);
    const { core } = draw('video', backend);
    const link = await screen.findByRole('switch', { name: 'Anyone with the link can watch' });
    expect(screen.getByText('No account needed. Turning it off stops the link working.')).toBeTruthy();
    expect(document.querySelector('[data-public-address]')).toBeNull();
    await userEvent.click(link);
    expect(backend.mutations).toEqual([{ name: 'videoShares:setVisibility', args: { videoId: 'v1', visibility: 'public' } }]);
    expect(await screen.findByText('Sharing on')).toBeTruthy();
    const address = await waitFor(() => document.querySelector<HTMLInputElement>('[data-public-address]')!);
    expect(address.value).toBe('https://app.test/v/tok1');
    await userEvent.click(screen.getByRole('button', { name: 'Copy link' }));
    expect(core.callsOf('copy_text')).toEqual([{ text: 'https://app.test/v/tok1' }]);
    expect(await screen.findByText('Link copied')).toBeTruthy();

    await userEvent.click(screen.getByRole('switch', { name: 'Anyone with the link can watch' }));
    expect(await screen.findByText('Set a password first')).toBeTruthy();
    expect(screen.getByRole('switch', { name: 'Anyone with the link can watch' }).getAttribute('aria-checked')).toBe('true');
  });

  it("turns a screenshot's link off, and leads to Screenshots for one the list lacks", async () => {
    const backend = new FakeBackend()
      .answer('itemSharing:get', { ...ORG_RECORD, canChange: false, isCreator: false })
      .answer('itemSharing:options', { members: [{ userId: 'me', isMe: true, role: 'admin' }] })
      .answer('screenshots:list', [{ _id: 'x1', shared: true, shareToken: 'st', canEdit: true }]);
    draw('screenshot', backend);
    // Neither creator nor allowed to change, but an admin: the link is theirs to switch.
    const link = await screen.findByRole('switch', { name: 'Anyone with the link can view' });
    await waitFor(() => expect(link).toHaveProperty('disabled', false));
    expect(document.querySelector<HTMLInputElement>('[data-public-address]')?.value).toBe('https://app.test/s/st');
    await userEvent.click(link);
    expect(backend.mutations).toEqual([{ name: 'screenshots:setShared', args: { screenshotId: 'x1', shared: false } }]);
    expect(await screen.findByText('Sharing off')).toBeTruthy();

    const missing = new FakeBackend().answer('itemSharing:get', ORG_RECORD).answer('itemSharing:options', OPTIONS).answer('screenshots:list', []);
    const { router } = draw('screenshot', missing);
    await userEvent.click(await screen.findByRole('button', { name: 'Open Screenshots to change its link' }));
    expect(router.current()).toEqual({ name: 'screenshots' });
  });

  it('sends a link change once while it runs', async () => {
    const backend = new FakeBackend(() => new Promise(() => undefined))
      .answer('itemSharing:get', ORG_RECORD)
      .answer('itemSharing:options', OPTIONS)
      .answer('screenshots:list', [{ _id: 'x1', shared: false, canEdit: true }]);
    draw('screenshot', backend);
    const link = await screen.findByRole('switch', { name: 'Anyone with the link can view' });
    await userEvent.click(link);
    await userEvent.click(link);
    expect(backend.mutations).toHaveLength(1);
    expect(link).toHaveProperty('disabled', true);
  });

  it("says a guide's link state and opens its share settings", async () => {
    const backend = new FakeBackend().answer('itemSharing:get', ORG_RECORD).answer('itemSharing:options', OPTIONS).answer('sops:list', [{ _id: 'x1', access: 'password', shareToken: 'g1' }]);
    const { router } = draw('sop', backend);
    expect(await screen.findByText('On, with a password.')).toBeTruthy();
    expect(document.querySelector<HTMLInputElement>('[data-public-address]')?.value).toBe('https://app.test/p/g1');
    await userEvent.click(screen.getByRole('button', { name: 'Open share settings' }));
    expect(router.current()).toEqual({ name: 'guide', id: 'x1' });
  });
});

describe('the client workspace submenu', { timeout: 30_000 }, () => {
  function drawMenu(backend: FakeBackend) {
    const removals: string[] = [];
    const opened: string[] = [];
    render_in_main_window(
      <Menu>
        <MenuTrigger>Options</MenuTrigger>
        <MenuContent>
          <ClientWorkspaceSubmenu
            videoId="v1"
            onRemove={(name, remove) => {
              removals.push(name);
              void remove();
            }}
            onOpenWorkspace={(id) => opened.push(id)}
          />
        </MenuContent>
      </Menu>,
      { cloud: { status: 'signedIn', account: ALICE, client: backend, convexAuth: 'authenticated' } },
    );
    return { removals, opened };
  }
  const WORKSPACES = [
    { _id: 'w1', name: 'Acme', role: 'owner' },
    { _id: 'w2', name: 'Bolt', role: 'owner', archived: true },
    { _id: 'w3', name: 'Guest', role: 'member' },
  ];

  it('adds a video to one of the owned, open workspaces', async () => {
    const backend = new FakeBackend().answer('agency:workspaces', WORKSPACES).answer('agency:libraryAssignments', [{ videoId: 'other', workspaceId: 'w1' }]);
    drawMenu(backend);
    await userEvent.click(screen.getByText('Options'));
    await userEvent.click(await screen.findByText('Add to client workspace'));
    const sub = await screen.findByRole('menu', { name: 'Client workspaces' });
    expect(within(sub).getAllByRole('menuitem').map((item) => item.textContent)).toEqual(['Acme']);
    await userEvent.click(within(sub).getByRole('menuitem', { name: 'Acme' }));
    expect(backend.mutations).toEqual([{ name: 'agency:assignVideo', args: { workspaceId: 'w1', videoId: 'v1' } }]);
    expect(await screen.findByText('Added to Acme')).toBeTruthy();
  });

  it('names the workspace of an assigned video, opens it, and hands the caller its removal', async () => {
    const backend = new FakeBackend().answer('agency:workspaces', WORKSPACES).answer('agency:libraryAssignments', [{ videoId: 'v1', workspaceId: 'w2' }]);
    const { removals, opened } = drawMenu(backend);
    await userEvent.click(screen.getByText('Options'));
    await userEvent.click(await screen.findByText('In workspace: Bolt'));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Open Bolt' }));
    expect(opened).toEqual(['w2']);
    await userEvent.click(screen.getByText('Options'));
    await userEvent.click(await screen.findByText('In workspace: Bolt'));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Remove from workspace' }));
    expect(removals).toEqual(['Bolt']);
    expect(backend.mutations).toEqual([{ name: 'agency:unassignVideo', args: { videoId: 'v1' } }]);
  });

  it.each<[string, unknown, unknown, string | null]>([
    ['a failure', new Error('down'), [], "Client workspaces aren't available"],
    ['no workspace of its own and no assignment', [{ _id: 'w3', name: 'Guest', role: 'member' }], [], null],
  ])('shows the right entry for %s', async (_case, workspaces, assignments, text) => {
    drawMenu(new FakeBackend().answer('agency:workspaces', workspaces).answer('agency:libraryAssignments', assignments));
    await userEvent.click(screen.getByText('Options'));
    const menu = await screen.findByRole('menu');
    await act(() => new Promise((done) => setTimeout(done, 0)));
    expect(within(menu).queryAllByRole('menuitem').map((item) => item.textContent)).toEqual(text === null ? [] : [text]);
  });
});
