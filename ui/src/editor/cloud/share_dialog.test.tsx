// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { SIGNED_OUT } from '../../common/cloud/account';
import { member } from '../../common/cloud/testing/accounts';
import type { CloudContextValue } from '../../common/cloud/cloud_context';
import type { ProjectEntry } from '../../common/project/project_entry';
import { project_fixture } from '../../common/project/testing/project_fixture';
import { FakeCore } from '../../desktop/testing/fake_core';
import { ShareDialog } from './share_dialog';
import { render_project_dialog } from './testing/project_dialog_harness';

// The test DOM decodes no video: the published file gives no frame, as an undecodable one would.
vi.mock('./published_frame', () => ({ readPublishedFrame: () => Promise.reject(new Error('The published video could not be read')) }));

const ID = '00000000-0000-4000-8000-000000000001';
const PUBLISHED = { file: 'published.mp4', mimeType: 'video/mp4', editRevision: 3, durationMs: 65_000, sizeBytes: 2_621_440, createdAt: 1_700_000_000_000 };
const IN_ACME = member('org_a');
const SHARED_COPY = { videoId: 'vid_9', shareUrl: 'https://vantorix.test/v/tok9', server: 'https://vantorix.test', editRevision: 3, uploadedAt: 2 };

function entry(patch: Record<string, unknown> = {}): ProjectEntry {
  return project_fixture({ id: ID, title: 'Demo', editRevision: 3, published: PUBLISHED, ...patch });
}

function draw(core: FakeCore, start: ProjectEntry, cloud?: Partial<CloudContextValue>) {
  return render_project_dialog(ShareDialog, core, start, cloud);
}

async function openDialog() {
  await userEvent.click(screen.getByRole('button', { name: 'Share' }));
  return screen.findByRole('dialog', { name: 'Share on Vantorix' });
}

describe('the share dialog', { timeout: 30_000 }, () => {
  it('renames, uploads with the progress the core reports, and shows the new link', async () => {
    let finish: (reply: unknown) => void = () => undefined;
    const core = new FakeCore({
      rename_project: ({ title }) => ({ ...entry(), title }),
      upload_published: () => new Promise((resolve) => (finish = resolve)),
    });
    const { seen } = draw(core, entry());
    const dialog = await openDialog();
    expect(within(dialog).getByText('Published video')).toBeTruthy();
    expect(within(dialog).getByText(/^1:05 · 2\.5 MB · /)).toBeTruthy();
    expect(within(dialog).getByText('Signed in as alice@example.com')).toBeTruthy();
    const title = within(dialog).getByLabelText('Title');
    expect(title).toHaveProperty('value', 'Demo');
    await userEvent.clear(title);
    await userEvent.type(title, '  Launch demo ');
    await userEvent.click(within(dialog).getByRole('switch', { name: 'Create a share link' }));
    await userEvent.click(within(dialog).getByRole('button', { name: 'Upload to Vantorix' }));

    await waitFor(() => expect(core.callsOf('upload_published')).toHaveLength(1));
    act(() => {
      core.emit('upload-progress', { projectId: 'another', stage: 'video', sentBytes: 9, totalBytes: 10 });
      core.emit('upload-progress', { projectId: ID, stage: 'video', sentBytes: 1, totalBytes: 4 });
    });
    expect(within(dialog).getByText('Uploading the published video · 25%')).toBeTruthy();
    expect(within(dialog).getByRole('progressbar').getAttribute('aria-valuenow')).toBe('25');
    // While the upload runs the dialog stays.
    await userEvent.keyboard('{Escape}');
    expect(screen.getByRole('dialog', { name: 'Share on Vantorix' })).toBeTruthy();
    expect(within(dialog).getAllByRole('button', { name: 'Close' }).map((button) => button.hasAttribute('disabled'))).toEqual([true]);

    act(() => {
      core.emit('upload-progress', { projectId: ID, stage: 'done', sentBytes: 0, totalBytes: 0 });
      finish({ ...entry({ title: 'Launch demo' }), cloud: SHARED_COPY });
    });
    expect(await within(dialog).findByText('This version is on Vantorix')).toBeTruthy();
    expect(within(dialog).getByLabelText('Share link')).toHaveProperty('value', 'https://vantorix.test/v/tok9');
    expect(within(dialog).getByRole('button', { name: 'Upload again' })).toBeTruthy();
    expect(await screen.findByText('Shared on Vantorix')).toBeTruthy();
    expect(core.callsOf('rename_project')).toEqual([{ id: ID, title: 'Launch demo' }]);
    expect(core.callsOf('upload_published')).toEqual([{ options: { id: ID, makePublic: false } }]);
    expect(seen.map((project) => [project.title, project.cloud?.videoId ?? null])).toEqual([
      ['Launch demo', null],
      ['Launch demo', 'vid_9'],
    ]);
  });

  it('shows the core sentence in the dialog when the upload fails, and keeps the form', async () => {
    const core = new FakeCore({ upload_published: () => Promise.reject('Publish the video before sharing it') });
    draw(core, entry());
    const dialog = await openDialog();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Upload to Vantorix' }));
    expect((await within(dialog).findByRole('alert')).textContent).toBe('Publish the video before sharing it');
    expect(core.callsOf('rename_project')).toEqual([]);
    await userEvent.keyboard('{Escape}');
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    await openDialog();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('only says to publish first when there is no published file', async () => {
    draw(new FakeCore(), entry({ published: null }));
    const dialog = await openDialog();
    expect(dialog.querySelector('[data-share-unpublished]')?.textContent).toBe(
      'Publish the video first with Publish latest in the editor toolbar. That renders the finished file on this computer.',
    );
    expect(within(dialog).queryByRole('button', { name: /Upload/ })).toBeNull();
    expect(within(dialog).queryByLabelText('Title')).toBeNull();
  });

  it.each<[string, Partial<CloudContextValue>, string]>([
    ['while the account is checked', { status: 'checking', account: null }, 'Checking your Vantorix account…'],
    ['signed out', { status: 'signedOut', account: SIGNED_OUT }, 'Sign in to Vantorix to upload.'],
  ])('offers no upload %s', async (_case, cloud, text) => {
    draw(new FakeCore(), entry(), cloud);
    const dialog = await openDialog();
    expect(within(dialog).getByText(text)).toBeTruthy();
    expect(within(dialog).queryByRole('button', { name: 'Upload to Vantorix' })).toBeNull();
  });

  it('signs in from the dialog', async () => {
    const signIn = vi.fn();
    draw(new FakeCore(), entry(), { status: 'signedOut', account: SIGNED_OUT, signIn });
    const dialog = await openDialog();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Sign in' }));
    expect(signIn).toHaveBeenCalledOnce();
  });

  it('copies the link of an earlier copy through the core and tells when that fails', async () => {
    let copies = 0;
    const core = new FakeCore({ copy_text: () => (copies++ === 0 ? null : Promise.reject('no clipboard')) });
    draw(core, entry({ cloud: { ...SHARED_COPY, editRevision: 1 } }));
    const dialog = await openDialog();
    expect(within(dialog).getByText('An earlier version is on Vantorix')).toBeTruthy();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Copy link' }));
    expect(await screen.findByText('Link copied')).toBeTruthy();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Copy link' }));
    expect(await screen.findByText('Copy failed. Select the link and copy it instead.')).toBeTruthy();
    expect(core.callsOf('copy_text')).toEqual([{ text: SHARED_COPY.shareUrl }, { text: SHARED_COPY.shareUrl }]);
  });

  it('switches to the organisation of the copy, when the user agrees, before uploading again or opening it', async () => {
    const core = new FakeCore({
      set_active_tenant: ({ orgId }) => ({ ...IN_ACME, activeOrgId: orgId }),
      upload_published: () => ({ ...entry(), cloud: { ...SHARED_COPY, orgId: 'org_b', orgName: 'Bolt' } }),
    });
    draw(core, entry({ cloud: { ...SHARED_COPY, orgId: 'org_b', orgName: 'Bolt' } }), { status: 'signedIn', account: IN_ACME });
    const dialog = await openDialog();
    expect(within(dialog).getByText('Uploaded to Bolt. You are in Acme.')).toBeTruthy();
    expect(within(dialog).getByText('Signed in as alice@example.com · uploads go to Acme')).toBeTruthy();

    await userEvent.click(within(dialog).getByRole('button', { name: 'Open on Vantorix' }));
    const question = await within(dialog).findByRole('alertdialog', { name: 'This was uploaded to Bolt. Switch to it?' });
    await userEvent.click(within(question).getByRole('button', { name: 'Cancel' }));
    expect(core.callsOf('set_active_tenant')).toEqual([]);
    expect(core.shellCalls).toEqual([]);

    await userEvent.click(within(dialog).getByRole('button', { name: 'Upload again' }));
    await userEvent.click(within(await within(dialog).findByRole('alertdialog')).getByRole('button', { name: 'Switch' }));
    expect(await screen.findByText('Switched to Bolt')).toBeTruthy();
    await waitFor(() => expect(core.callsOf('upload_published')).toEqual([{ options: { id: ID, makePublic: true } }]));
    expect(core.callsOf('set_active_tenant')).toEqual([{ orgId: 'org_b' }]);
  });
});
