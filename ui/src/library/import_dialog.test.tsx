// @vitest-environment jsdom
import '../common/testing/dom_setup';
import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { FakeCore } from '../shell/testing/fake_core';
import { render_in_main_window } from '../shell/testing/frame_harness';
import { LibraryScreen } from './library_screen';

describe('ImportDialog', { timeout: 30_000 }, () => {
  it('names the import after the chosen file, keeps a typed title, and opens the new project', async () => {
    const picks = ['/Movies/Team demo.mov', '/Movies/other take.mp4'];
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
    expect(fake.callsOf('import_video')).toEqual([{ request: { path: '/Movies/other take.mp4', cameraPath: null, title: 'My talk' } }]);
    expect(await screen.findByText('Imported “My talk”')).toBeTruthy();
  });

  it('keeps the form and shows the sentence when the import fails', async () => {
    const fake = new FakeCore({
      list_projects: () => [],
      pick_video_file: () => '/Movies/clip.avi',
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
});
