// @vitest-environment jsdom
import '../common/testing/dom_setup';
import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import type { CloudContextValue } from '../common/cloud/cloud_context';
import { FakeCore } from '../desktop/testing/fake_core';
import { render_in_main_window } from '../desktop/testing/frame_harness';
import { LibraryScreen } from './library_screen';

describe('ImportDialog', { timeout: 30_000 }, () => {
  it('names the import after the chosen file, keeps a typed title, and opens the new project', async () => {
    const picks = ['/home/me/Videos/Team demo.mov', '/home/me/Videos/other take.mp4'];
    const fake = new FakeCore({
      list_projects: () => [],
      library_dir: () => '/library',
      pick_video_file: () => picks.shift() ?? null,
      import_video: ({ request }) => ({ id: 'p1', title: (request as { title: string }).title, status: 'ready' }),
    });
    const { router } = render_in_main_window(<LibraryScreen />, { core: fake });
    await userEvent.click(await screen.findByRole('button', { name: 'More library actions' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Import a video…' }));
    const dialog = await screen.findByRole('dialog', { name: 'Import a video' });
    const importButton = within(dialog).getByRole('button', { name: 'Import' });
    expect(importButton).toHaveProperty('disabled', true);
    await userEvent.click(within(dialog).getByRole('button', { name: 'Choose…' }));
    await within(dialog).findByText('Team demo.mov');
    const title = within(dialog).getByLabelText('Title');
    expect(title).toHaveProperty('value', 'Team demo');
    await userEvent.clear(title);
    await userEvent.type(title, '  My talk ');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Choose…' }));
    await within(dialog).findByText('other take.mp4');
    expect(title).toHaveProperty('value', '  My talk ');
    await userEvent.click(importButton);
    await waitFor(() => expect(router.current()).toEqual({ name: 'editor', id: 'p1' }));
    expect(fake.callsOf('pick_video_file')).toEqual([{ title: 'Choose a video to import' }, { title: 'Choose a video to import' }]);
    expect(fake.callsOf('import_video')).toEqual([{ request: { path: '/home/me/Videos/other take.mp4', cameraPath: null, title: 'My talk' } }]);
    expect(await screen.findByText('Imported “My talk”')).toBeTruthy();
  });

  it('keeps the form and shows the sentence when the import fails', async () => {
    const fake = new FakeCore({
      list_projects: () => [],
      pick_video_file: () => '/home/me/Videos/clip.avi',
      import_video: () => Promise.reject('clip.avi is not a supported video. Import an MP4, MOV or WebM file.'),
    });
    render_in_main_window(<LibraryScreen />, { core: fake });
    await userEvent.click(await screen.findByRole('button', { name: 'More library actions' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Import a video…' }));
    const dialog = await screen.findByRole('dialog', { name: 'Import a video' });
    await userEvent.click(within(dialog).getByRole('button', { name: 'Choose…' }));
    await within(dialog).findByText('clip.avi');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Import' }));
    expect(await screen.findByText('clip.avi is not a supported video. Import an MP4, MOV or WebM file.')).toBeTruthy();
    expect(within(screen.getByRole('dialog', { name: 'Import a video' })).getByText('clip.avi')).toBeTruthy();
  });

  const VIDEOS = [
    { id: 'v1', title: 'Launch walkthrough', durationMs: 125_000, mode: 'screen', createdAt: Date.UTC(2026, 2, 14, 12), thumbnailUrl: null, transcriptStatus: 'done', audience: 'org' },
    { id: 'v2', title: 'Bug report', durationMs: 9_000, mode: 'screen', createdAt: Date.UTC(2026, 2, 15, 12), thumbnailUrl: null, transcriptStatus: null, audience: null },
  ];
  const SIGNED_IN: Partial<CloudContextValue> = { status: 'signedIn' };

  async function openCloudTab(fake: FakeCore, cloud: Partial<CloudContextValue> = SIGNED_IN) {
    const rendered = render_in_main_window(<LibraryScreen />, { core: fake, cloud });
    await userEvent.click(await screen.findByRole('button', { name: 'More library actions' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Import a video…' }));
    const dialog = await screen.findByRole('dialog', { name: 'Import a video' });
    await userEvent.click(within(dialog).getByRole('tab', { name: 'From Vantorix' }));
    return { ...rendered, dialog };
  }

  it('lists the cloud videos and imports one at a time, then opens the new project', async () => {
    let finish: (entry: unknown) => void = () => undefined;
    const fake = new FakeCore({
      list_projects: () => [],
      list_cloud_videos: () => VIDEOS,
      import_cloud_video: () => new Promise((resolve) => (finish = resolve)),
    });
    const { dialog, router } = await openCloudTab(fake);
    const list = await within(dialog).findByRole('list', { name: 'Your Vantorix videos' });
    const rows = within(list).getAllByRole('listitem');
    expect(rows.map((row) => row.textContent)).toEqual([
      expect.stringMatching(/^Launch walkthroughOrganization2:05 · .*2026 · has transcriptImport$/),
      expect.stringMatching(/^Bug report0:09 · .*2026Import$/),
    ]);
    await userEvent.click(within(dialog).getByRole('button', { name: 'Import “Bug report”' }));
    expect(fake.callsOf('import_cloud_video')).toEqual([{ videoId: 'v2' }]);
    const buttons = within(list).getAllByRole('button', { name: /^Import/ });
    expect(buttons.map((button) => button.hasAttribute('disabled'))).toEqual([true, true]);
    expect(rows[1]?.querySelector('.animate-spin')).not.toBeNull();
    expect(rows[0]?.querySelector('.animate-spin')).toBeNull();
    finish({ id: 'p9', title: 'Bug report', status: 'ready' });
    await waitFor(() => expect(router.current()).toEqual({ name: 'editor', id: 'p9' }));
    expect(await screen.findByText('Imported “Bug report”')).toBeTruthy();
    expect(screen.queryByRole('dialog', { name: 'Import a video' })).toBeNull();
  });

  it('shows a failed listing above the list, and an empty library after a refresh', async () => {
    const answers: (() => unknown)[] = [() => Promise.reject('Sign in to Vantorix first'), () => Promise.reject({}), () => []];
    const fake = new FakeCore({ list_projects: () => [], list_cloud_videos: () => answers.shift()?.() });
    const { dialog } = await openCloudTab(fake);
    expect((await within(dialog).findByRole('alert')).textContent).toBe('Sign in to Vantorix first');
    const refresh = within(dialog).getByRole('button', { name: 'Refresh' });
    await waitFor(() => expect(refresh.hasAttribute('disabled')).toBe(false));
    await userEvent.click(refresh);
    await waitFor(() => expect(within(dialog).getByRole('alert').textContent).toBe('Could not load your Vantorix videos'));
    await waitFor(() => expect(refresh.hasAttribute('disabled')).toBe(false));
    await userEvent.click(refresh);
    expect(await within(dialog).findByText('No videos in your Vantorix library yet.')).toBeTruthy();
    expect(within(dialog).queryByRole('alert')).toBeNull();
    expect(fake.callsOf('list_cloud_videos')).toHaveLength(3);
  });

  it('keeps the dialog and the list when a cloud import fails', async () => {
    const fake = new FakeCore({
      list_projects: () => [],
      list_cloud_videos: () => VIDEOS,
      import_cloud_video: () => Promise.reject('This Vantorix video has no downloadable file'),
    });
    const { dialog, router } = await openCloudTab(fake);
    await userEvent.click(await within(dialog).findByRole('button', { name: 'Import “Launch walkthrough”' }));
    expect(await screen.findByText('This Vantorix video has no downloadable file')).toBeTruthy();
    await waitFor(() => expect(within(dialog).getByRole('button', { name: 'Import “Launch walkthrough”' }).hasAttribute('disabled')).toBe(false));
    expect(router.current()).toEqual({ name: 'library' });
  });

  it('asks to sign in, and lists nothing, while signed out', async () => {
    const fake = new FakeCore({ list_projects: () => [], list_cloud_videos: () => VIDEOS });
    const { dialog } = await openCloudTab(fake, { status: 'signedOut' });
    expect(within(dialog).getByText('Sign in to import your Vantorix videos')).toBeTruthy();
    expect(within(dialog).getByRole('button', { name: 'Sign in' })).toBeTruthy();
    expect(fake.callsOf('list_cloud_videos')).toEqual([]);
  });
});

