// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { SIGNED_OUT } from '../../common/cloud/account';
import type { CloudContextValue } from '../../common/cloud/cloud_context';
import { ALICE, member } from '../../common/cloud/testing/accounts';
import type { ProjectEntry } from '../../common/project/project_entry';
import { project_fixture } from '../../common/project/testing/project_fixture';
import { FakeCore } from '../../desktop/testing/fake_core';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import type { ThumbnailSources } from './video_settings_details';
import { VideoSettingsPanel } from './video_settings_panel';

const ID = '00000000-0000-4000-8000-000000000001';
const COPY = { videoId: 'vid_9', shareUrl: 'https://vantorix.test/v/tok9', server: 'https://vantorix.test', editRevision: 3, uploadedAt: 2 };
const SETTINGS = {
  videoId: 'vid_9',
  title: 'Demo',
  description: '',
  public: true,
  shareUrl: 'https://vantorix.test/v/tok9',
  hasPassword: false,
  allowComments: true,
  allowReactions: true,
  allowDownload: false,
  cta: null,
  analytics: { views: 12, viewers: 5, avgPercentWatched: 64, completionRate: 40 },
};
const WEB = { webUrl: 'https://vantorix.test', convexUrl: 'https://backend.test', organizations: false };
const SIGNED_IN: Partial<CloudContextValue> = { status: 'signedIn', account: ALICE, settings: WEB };
const FRAME = new Blob(['frame'], { type: 'image/jpeg' });

function entry(patch: Record<string, unknown> = {}): ProjectEntry {
  return project_fixture({ id: ID, title: 'Demo', cloud: COPY, ...patch });
}

function ready(patch: Record<string, unknown> = {}) {
  return { status: 'ready', settings: { ...SETTINGS, ...patch } };
}

const THUMBNAILS: ThumbnailSources = { currentFrame: async () => FRAME, titleCard: async () => FRAME, themed: null, stored: null };

function Host({ start, versionId }: { readonly start: ProjectEntry; readonly versionId: string | null }) {
  const [project, setProject] = useState(start);
  return <VideoSettingsPanel project={project} versionId={versionId} onProjectChange={setProject} thumbnails={THUMBNAILS} />;
}

function draw(core: FakeCore, start = entry(), cloud: Partial<CloudContextValue> = SIGNED_IN, versionId: string | null = null) {
  return render_in_main_window(<Host start={start} versionId={versionId} />, { core, cloud, route: { name: 'editor', id: ID } });
}

async function openTab(name: 'Details' | 'Share' | 'Activity') {
  await userEvent.click(screen.getByRole('tab', { name }));
  return screen.getByRole('tabpanel', { name });
}

describe('the video settings panel', { timeout: 30_000 }, () => {
  it('changes the share link and the permissions through the core, showing each answer', async () => {
    const core = new FakeCore({
      cloud_video_settings: () => ready(),
      update_cloud_video: ({ change }) => {
        const asked = change as Record<string, unknown>;
        return asked.kind === 'visibility' ? ready({ public: asked.public }) : ready({ allowDownload: asked.allowDownload });
      },
    });
    draw(core);
    const tab = await openTab('Share');
    expect(await within(tab).findByLabelText('Share URL')).toHaveProperty('value', 'https://vantorix.test/v/tok9');
    expect(core.callsOf('cloud_video_settings')).toEqual([{ id: ID }]);

    await userEvent.click(within(tab).getByRole('switch', { name: 'Allow download' }));
    expect(await screen.findByText('Downloads enabled')).toBeTruthy();
    expect(within(tab).getByRole('switch', { name: 'Allow download' }).getAttribute('aria-checked')).toBe('true');

    await userEvent.click(within(tab).getByRole('switch', { name: 'Share link' }));
    expect(await screen.findByText('Sharing off')).toBeTruthy();
    // With the link off, only its switch is left.
    expect(within(tab).queryByLabelText('Share URL')).toBeNull();
    expect(within(tab).queryByRole('switch', { name: 'Allow comments' })).toBeNull();
    expect(core.callsOf('update_cloud_video')).toEqual([
      { id: ID, change: { kind: 'permissions', allowDownload: true } },
      { id: ID, change: { kind: 'visibility', public: false } },
    ]);
  });

  it('shows the sentence of a change the core refuses, and keeps the settings', async () => {
    const core = new FakeCore({ cloud_video_settings: () => ready(), update_cloud_video: () => Promise.reject('This recording was uploaded to Acme. Switch to it to update it.') });
    draw(core);
    const tab = await openTab('Share');
    await userEvent.click(await within(tab).findByRole('button', { name: 'New link' }));
    expect(await screen.findByText('This recording was uploaded to Acme. Switch to it to update it.')).toBeTruthy();
    expect(within(tab).getByLabelText('Share URL')).toBeTruthy();
  });

  it('sets a password of 8 characters once trimmed, empties the field, and removes it again', async () => {
    const core = new FakeCore({
      cloud_video_settings: () => ready(),
      update_cloud_video: ({ change }) => ready({ hasPassword: (change as { password: unknown }).password !== null }),
    });
    draw(core);
    const tab = await openTab('Share');
    const field = await within(tab).findByLabelText('Password');
    const set = within(tab).getByRole('button', { name: 'Set' });
    await userEvent.type(field, ' 1234567');
    expect(set.hasAttribute('disabled')).toBe(true);
    await userEvent.type(field, '8');
    await userEvent.click(set);
    expect(await screen.findByText('Password set')).toBeTruthy();
    expect(within(tab).getByText('Password active')).toBeTruthy();
    await userEvent.click(within(tab).getByRole('button', { name: 'Remove' }));
    expect(await screen.findByText('Password removed')).toBeTruthy();
    expect(within(tab).getByLabelText('Password')).toHaveProperty('value', '');
    expect(core.callsOf('update_cloud_video').map((call) => call.change)).toEqual([
      { kind: 'password', password: ' 12345678' },
      { kind: 'password', password: null },
    ]);
  });

  it('sends nothing for half a call to action, and removes the button when both fields are cleared', async () => {
    const core = new FakeCore({ cloud_video_settings: () => ready({ cta: { label: 'Book', url: 'https://example.com/' } }), update_cloud_video: () => ready() });
    draw(core);
    const tab = await openTab('Share');
    const label = await within(tab).findByLabelText('Button label');
    expect(label).toHaveProperty('value', 'Book');
    await userEvent.clear(within(tab).getByLabelText('Button link'));
    await userEvent.click(within(tab).getByRole('button', { name: 'Save call to action' }));
    expect(await screen.findByText('Enter both a button label and URL, or clear both fields.')).toBeTruthy();
    expect(core.callsOf('update_cloud_video')).toEqual([]);
    await userEvent.clear(label);
    await userEvent.click(within(tab).getByRole('button', { name: 'Save call to action' }));
    expect(await screen.findByText('CTA removed')).toBeTruthy();
    expect(core.callsOf('update_cloud_video')).toEqual([{ id: ID, change: { kind: 'cta', cta: null } }]);
  });

  it('renames the recording and then its ready web copy; a title of spaces goes back and sends nothing', async () => {
    const core = new FakeCore({
      cloud_video_settings: () => ready(),
      rename_project: ({ title }) => entry({ title }),
      set_project_description: ({ description }) => entry({ description }),
      update_cloud_video: ({ change }) => ready(change as Record<string, unknown>),
    });
    draw(core);
    await waitFor(() => expect(core.callsOf('cloud_video_settings')).toHaveLength(1));
    const title = screen.getByLabelText('Title');
    await userEvent.clear(title);
    await userEvent.type(title, '   ');
    await userEvent.tab();
    expect(title).toHaveProperty('value', 'Demo');
    expect(core.callsOf('rename_project')).toEqual([]);

    await userEvent.clear(title);
    await userEvent.type(title, '  Launch demo {Enter}');
    await waitFor(() => expect(core.callsOf('update_cloud_video')).toEqual([{ id: ID, change: { kind: 'details', title: 'Launch demo' } }]));
    expect(core.callsOf('rename_project')).toEqual([{ id: ID, title: 'Launch demo' }]);
    expect(title).toHaveProperty('value', 'Launch demo');

    await userEvent.type(screen.getByLabelText('Description'), ' For the team ');
    await userEvent.tab();
    await waitFor(() => expect(core.callsOf('update_cloud_video')).toHaveLength(2));
    expect(core.callsOf('set_project_description')).toEqual([{ id: ID, description: 'For the team' }]);
    expect(core.callsOf('update_cloud_video')[1]).toEqual({ id: ID, change: { kind: 'details', description: 'For the team' } });
  });

  it('puts the title back when the rename fails, and renames only here without a ready copy', async () => {
    let renames = 0;
    const core = new FakeCore({ rename_project: ({ title }) => (renames++ === 0 ? Promise.reject('Enter a title') : entry({ title, cloud: null })) });
    draw(core, entry({ cloud: null }));
    const title = screen.getByLabelText('Title');
    await userEvent.type(title, ' two{Enter}');
    expect(await screen.findByText('Enter a title')).toBeTruthy();
    expect(title).toHaveProperty('value', 'Demo');
    await userEvent.type(title, ' two{Enter}');
    await waitFor(() => expect(core.callsOf('rename_project')).toHaveLength(2));
    expect(core.callsOf('update_cloud_video')).toEqual([]);
    expect(core.callsOf('cloud_video_settings')).toEqual([]);
  });

  it.each<[string, string | null, string, string[]]>([
    ['the main edit also goes to the web copy', null, 'Thumbnail updated here and on Vantorix', ['upload_cloud_thumbnail']],
    ['a version keeps it on this computer', 'v-abc123', 'Thumbnail updated', []],
  ])('stores the current frame as the thumbnail: %s', async (_case, versionId, message, uploads) => {
    const core = new FakeCore({ cloud_video_settings: () => ready(), write_project_file: () => entry({ files: { screen: 'screen.mp4', thumbnail: 'thumbnail.jpg' } }), upload_cloud_thumbnail: () => null });
    draw(core, entry(), SIGNED_IN, versionId);
    await waitFor(() => expect(core.callsOf('cloud_video_settings')).toHaveLength(1));
    await userEvent.click(screen.getByRole('button', { name: 'Current frame' }));
    expect(await screen.findByText(message)).toBeTruthy();
    expect(core.headersOf('write_project_file')).toEqual([{ 'x-project-id': ID, 'x-file-name': 'thumbnail.jpg', ...(versionId === null ? {} : { 'x-version-id': versionId }) }]);
    expect(core.calls.filter((call) => call.command === 'upload_cloud_thumbnail').map((call) => call.command)).toEqual(uploads);
  });

  it('moves the recording to the Trash after asking, and goes to the library', async () => {
    const core = new FakeCore({ cloud_video_settings: () => ready(), delete_project: () => null });
    const { router } = draw(core);
    await userEvent.click(screen.getByRole('button', { name: 'Move to Trash' }));
    const dialog = await screen.findByRole('dialog');
    expect(within(dialog).getByText('Move “Demo” to the Trash? You can restore it from the Trash. The copy on Vantorix stays until you delete it there.')).toBeTruthy();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Move to Trash' }));
    await waitFor(() => expect(router.current()).toEqual({ name: 'library' }));
    expect(core.callsOf('delete_project')).toEqual([{ id: ID }]);
  });

  it('shows the viewer analytics and opens the page of the copy', async () => {
    const core = new FakeCore({ cloud_video_settings: () => ready() });
    draw(core);
    const tab = await openTab('Activity');
    await within(tab).findByText('Viewer analytics');
    expect([...tab.querySelectorAll('dd')].map((figure) => figure.textContent)).toEqual(['12', '5', '64%', '40%']);
    await userEvent.click(within(tab).getByRole('button', { name: 'Comments and viewers on Vantorix' }));
    expect(core.shellCalls).toEqual([{ operation: 'open-url', value: 'https://vantorix.test/videos/vid_9' }]);
  });

  it.each<[string, ProjectEntry, Partial<CloudContextValue>, string]>([
    ['no web copy', entry({ cloud: null }), SIGNED_IN, 'Upload to Vantorix to share'],
    ['signed out', entry(), { status: 'signedOut', account: SIGNED_OUT, settings: WEB }, 'Sign in to Vantorix'],
  ])('asks the core nothing with %s', async (_case, project, cloud, title) => {
    const core = new FakeCore();
    draw(core, project, cloud);
    const tab = await openTab('Share');
    expect(within(tab).getAllByText(title).length).toBeGreaterThan(0);
    expect(core.callsOf('cloud_video_settings')).toEqual([]);
  });

  it('tries again after a failed read, and reads again when the account moves to another organisation', async () => {
    let reads = 0;
    const core = new FakeCore({
      cloud_video_settings: () => (reads++ === 0 ? Promise.reject('Network error: connection refused') : reads === 2 ? { status: 'otherTenant', orgId: null, orgName: null } : ready()),
    });
    const { setCloud } = draw(core, entry(), { status: 'signedIn', account: member('org_a'), settings: WEB });
    const tab = await openTab('Share');
    expect(await within(tab).findByText('Network error: connection refused')).toBeTruthy();
    await userEvent.click(within(tab).getByRole('button', { name: 'Try again' }));
    expect(await within(tab).findByText('Uploaded to your Personal account')).toBeTruthy();
    expect(within(tab).getByRole('button', { name: 'Switch to Personal' })).toBeTruthy();
    act(() => setCloud({ status: 'signedIn', account: member(null), settings: WEB }));
    expect(await within(tab).findByLabelText('Share URL')).toBeTruthy();
    expect(core.callsOf('cloud_video_settings')).toHaveLength(3);
  });

  it('moves between the tabs with the keys', async () => {
    draw(new FakeCore({ cloud_video_settings: () => ready() }));
    screen.getByRole('tab', { name: 'Details' }).focus();
    await userEvent.keyboard('{ArrowLeft}');
    expect(screen.getByRole('tab', { name: 'Activity' }).getAttribute('aria-selected')).toBe('true');
    expect(document.activeElement).toBe(screen.getByRole('tab', { name: 'Activity' }));
    await userEvent.keyboard('{Home}');
    expect(screen.getByRole('tab', { name: 'Details' }).getAttribute('aria-selected')).toBe('true');
    await userEvent.keyboard('{End}');
    expect(screen.getByRole('tabpanel', { name: 'Activity' })).toBeTruthy();
  });
});
