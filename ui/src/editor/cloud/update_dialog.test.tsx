// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { SIGNED_OUT } from '../../common/cloud/account';
import type { CloudContextValue } from '../../common/cloud/cloud_context';
import { member } from '../../common/cloud/testing/accounts';
import type { ProjectEntry } from '../../common/project/project_entry';
import { project_fixture } from '../../common/project/testing/project_fixture';
import { FakeCore } from '../../desktop/testing/fake_core';
import { UpdateDialog } from './update_dialog';
import { render_project_dialog } from './testing/project_dialog_harness';

// The test DOM decodes no video: the published file gives no frame, as an undecodable one would.
const frames = vi.hoisted(() => ({ readPublishedFrame: vi.fn() }));
vi.mock('./published_frame', () => frames);

const ID = '00000000-0000-4000-8000-000000000001';
const PUBLISHED = { file: 'published.mp4', mimeType: 'video/mp4', editRevision: 3, durationMs: 65_000, sizeBytes: 2_621_440, createdAt: 1_700_000_000_000 };
const ORIGIN = { kind: 'cloud', name: 'Launch', videoId: 'vid_o', server: 'https://vantorix.test', syncedRevision: 1, syncedAt: 10, webRevision: 4 };
const COPY = { videoId: 'vid_c', shareUrl: 'https://vantorix.test/v/tokc', server: 'https://vantorix.test', editRevision: 3, uploadedAt: 2_000_000_000_000 };
const WEB_VIDEO = 'https://vantorix.test/videos/vid_o';

function entry(patch: Record<string, unknown> = {}): ProjectEntry {
  return project_fixture({ id: ID, title: 'Demo', editRevision: 3, published: PUBLISHED, origin: ORIGIN, ...patch });
}

const reply = (status: 'synced' | 'conflict', project: ProjectEntry = entry(), videoUrl = WEB_VIDEO) => ({ status, project, webRevision: 5, videoUrl });

function draw(core: FakeCore, start: ProjectEntry, cloud?: Partial<CloudContextValue>) {
  return render_project_dialog(UpdateDialog, core, start, cloud);
}

async function openDialog() {
  await userEvent.click(screen.getByRole('button', { name: /^Update on Vantorix/ }));
  return screen.findByRole('dialog', { name: 'Update on Vantorix' });
}

beforeEach(() => {
  frames.readPublishedFrame.mockReset().mockImplementation(() => Promise.reject(new Error('The published video could not be read')));
});

describe('the update dialog', { timeout: 30_000 }, () => {
  it.each<[string, Record<string, unknown>, boolean | null]>([
    ['not linked', { origin: null }, null],
    ['linked to a video of another server, with edits the web lacks', { origin: { ...ORIGIN, server: 'https://elsewhere.test' } }, true],
    ['linked to a video that has the edit', { origin: { ...ORIGIN, syncedRevision: 3 } }, false],
  ])('offers the update for a project %s', (_case, patch, unsynced) => {
    draw(new FakeCore(), entry(patch));
    const button = screen.queryByRole('button', { name: /^Update on Vantorix/ });
    if (unsynced === null) return expect(button).toBeNull();
    expect(within(button!).queryByRole('img', { name: 'Changes not synced' }) !== null).toBe(unsynced);
  });

  it('sends an imported video the edit, with the progress the core reports, and opens the web video after', async () => {
    let finish: (value: unknown) => void = () => undefined;
    const synced = entry({ origin: { ...ORIGIN, syncedRevision: 3, webRevision: 5 } });
    const core = new FakeCore({ sync_project: () => new Promise((resolve) => (finish = resolve)) });
    const { seen } = draw(core, entry());
    const dialog = await openDialog();
    expect(within(dialog).getByText('Saves this edit as the next version of the video you downloaded. Its share link, comments and views stay.')).toBeTruthy();
    expect(within(dialog).getByText("This recording has changes Vantorix doesn't have yet.")).toBeTruthy();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Update on Vantorix' }));

    await waitFor(() => expect(core.callsOf('sync_project')).toEqual([{ options: { id: ID, overwrite: false } }]));
    act(() => core.emit('upload-progress', { projectId: ID, stage: 'video', sentBytes: 3, totalBytes: 4 }));
    expect(within(dialog).getByText('Uploading the published video · 75%')).toBeTruthy();
    await userEvent.keyboard('{Escape}');
    expect(screen.getByRole('dialog', { name: 'Update on Vantorix' })).toBeTruthy();
    expect(within(dialog).getByRole('button', { name: 'Close' }).hasAttribute('disabled')).toBe(true);

    act(() => finish(reply('synced', synced)));
    expect(await within(dialog).findByText('Vantorix has your latest edit.')).toBeTruthy();
    expect(await screen.findByText('Updated on Vantorix')).toBeTruthy();
    // An imported video keeps its own thumbnail: the published file is not even read.
    expect(frames.readPublishedFrame).not.toHaveBeenCalled();
    expect(seen.map((project) => project.origin?.syncedRevision)).toEqual([3]);
    expect(screen.queryByRole('img', { name: 'Changes not synced' })).toBeNull();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Open on Vantorix' }));
    expect(core.shellCalls).toEqual([{ operation: 'open-url', value: WEB_VIDEO }]);
    await userEvent.click(within(dialog).getByRole('button', { name: 'Done' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });

  it('replaces a shared video, trying for a thumbnail first, and goes without one when the video cannot be decoded', async () => {
    const core = new FakeCore({ sync_project: () => reply('synced', entry({ origin: null, cloud: COPY }), COPY.shareUrl) });
    draw(core, entry({ cloud: COPY, editRevision: 3 }));
    const dialog = await openDialog();
    expect(within(dialog).getByText('Replaces the video you shared earlier with this version. Its share link, comments and views stay.')).toBeTruthy();
    expect(within(dialog).getByText('Vantorix already has this version. Updating sends it again.')).toBeTruthy();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Update on Vantorix' }));
    expect(await within(dialog).findByText('Vantorix has your latest edit.')).toBeTruthy();
    expect(frames.readPublishedFrame).toHaveBeenCalledWith(`asset:/library/demo.vantorix/published.mp4`);
    expect(core.callsOf('sync_project')).toEqual([{ options: { id: ID, overwrite: false } }]);
  });

  it('overwrites the web version after a conflict; a failed overwrite goes back to the start with the sentence', async () => {
    const answers: (() => unknown)[] = [
      () => reply('conflict'),
      () => Promise.reject('That Vantorix video is gone, or you can\u2019t change it from this account.'),
      () => reply('conflict'),
      () => reply('synced'),
    ];
    const core = new FakeCore({ sync_project: () => answers.shift()!() });
    draw(core, entry());
    const dialog = await openDialog();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Update on Vantorix' }));
    expect(await within(dialog).findByText('This video was edited on Vantorix after you downloaded it. Choose what to keep.')).toBeTruthy();
    await userEvent.click(within(dialog).getByRole('button', { name: 'See the web version' }));
    expect(core.shellCalls).toEqual([{ operation: 'open-url', value: WEB_VIDEO }]);

    await userEvent.click(within(dialog).getByRole('button', { name: 'Overwrite the web version' }));
    expect((await within(dialog).findByRole('alert')).textContent).toBe('That Vantorix video is gone, or you can\u2019t change it from this account.');
    expect(within(dialog).getByRole('button', { name: 'Update on Vantorix' })).toBeTruthy();

    await userEvent.click(within(dialog).getByRole('button', { name: 'Update on Vantorix' }));
    await userEvent.click(await within(dialog).findByRole('button', { name: 'Overwrite the web version' }));
    expect(await within(dialog).findByText('Vantorix has your latest edit.')).toBeTruthy();
    expect(core.callsOf('sync_project').map((call) => (call.options as { overwrite: boolean }).overwrite)).toEqual([false, true, false, true]);
  });

  it('saves the edit as a new private video after a conflict, and stays with the conflict when that fails', async () => {
    let uploads = 0;
    const core = new FakeCore({
      sync_project: () => reply('conflict'),
      upload_published: () => (uploads++ === 0 ? Promise.reject('Sign in to Vantorix first') : { ...entry(), cloud: COPY }),
    });
    const { seen } = draw(core, entry());
    const dialog = await openDialog();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Update on Vantorix' }));
    await userEvent.click(await within(dialog).findByRole('button', { name: 'Save as a new video' }));
    expect((await within(dialog).findByRole('alert')).textContent).toBe('Sign in to Vantorix first');
    expect(within(dialog).getByText(/^This video was edited on Vantorix/)).toBeTruthy();

    await userEvent.click(within(dialog).getByRole('button', { name: 'Save as a new video' }));
    expect(await within(dialog).findByText('Vantorix has your latest edit.')).toBeTruthy();
    expect(await screen.findByText('Saved as a new video on Vantorix')).toBeTruthy();
    expect(core.callsOf('upload_published')).toEqual([{ options: { id: ID, makePublic: false } }, { options: { id: ID, makePublic: false } }]);
    expect(seen.at(-1)?.cloud?.videoId).toBe('vid_c');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Open on Vantorix' }));
    expect(core.shellCalls).toEqual([{ operation: 'open-url', value: COPY.shareUrl }]);
  });

  it.each<[string, Record<string, unknown>, string]>([
    ['nothing is published', { published: null }, 'Publish the video first with Publish latest in the editor toolbar.'],
    ['the edit moved on since publishing', { editRevision: 4 }, 'You have edited since publishing. Publish latest, then update.'],
  ])('holds the update back while %s', async (_case, patch, blocker) => {
    const core = new FakeCore();
    draw(core, entry(patch));
    const dialog = await openDialog();
    expect(within(dialog).getByText(blocker)).toBeTruthy();
    expect(within(dialog).getByRole('button', { name: 'Update on Vantorix' }).hasAttribute('disabled')).toBe(true);
  });

  it.each<[string, Partial<CloudContextValue>, string]>([
    ['while the account is checked', { status: 'checking', account: null }, 'Checking your Vantorix account…'],
    ['signed out', { status: 'signedOut', account: SIGNED_OUT }, 'Sign in to Vantorix to update.'],
  ])('offers no update %s', async (_case, cloud, text) => {
    draw(new FakeCore(), entry(), cloud);
    const dialog = await openDialog();
    expect(within(dialog).getByText(text)).toBeTruthy();
    expect(within(dialog).queryByRole('button', { name: 'Update on Vantorix' })).toBeNull();
  });

  it('names where the video is, and switches there, when the user agrees, before updating', async () => {
    const core = new FakeCore({ set_active_tenant: ({ orgId }) => ({ ...member(null), activeOrgId: orgId }), sync_project: () => reply('synced') });
    draw(core, entry({ origin: { ...ORIGIN, orgId: 'org_b', orgName: 'Bolt' } }), { status: 'signedIn', account: member('org_a') });
    const dialog = await openDialog();
    expect(within(dialog).getByText('In Bolt · you are in Acme')).toBeTruthy();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Update on Vantorix' }));
    const question = await within(dialog).findByRole('alertdialog', { name: 'This was uploaded to Bolt. Switch to it?' });
    await userEvent.click(within(question).getByRole('button', { name: 'Cancel' }));
    expect(core.callsOf('sync_project')).toEqual([]);

    await userEvent.click(within(dialog).getByRole('button', { name: 'Update on Vantorix' }));
    await userEvent.click(within(await within(dialog).findByRole('alertdialog')).getByRole('button', { name: 'Switch' }));
    expect(await screen.findByText('Switched to Bolt')).toBeTruthy();
    await waitFor(() => expect(core.callsOf('sync_project')).toEqual([{ options: { id: ID, overwrite: false } }]));
    expect(core.callsOf('set_active_tenant')).toEqual([{ orgId: 'org_b' }]);
  });

  it('opens again on its start screen after a conflict was left', async () => {
    draw(new FakeCore({ sync_project: () => reply('conflict') }), entry());
    let dialog = await openDialog();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Update on Vantorix' }));
    await userEvent.click(await within(dialog).findByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    dialog = await openDialog();
    expect(within(dialog).getByRole('button', { name: 'Update on Vantorix' })).toBeTruthy();
    expect(within(dialog).queryByText(/^This video was edited on Vantorix/)).toBeNull();
  });
});
