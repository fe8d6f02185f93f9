// @vitest-environment jsdom
import '../common/testing/dom_setup';
import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { ItemSharingProvider, type ItemSharingViews } from '../common/cloud/item_sharing';
import { ALICE } from '../common/cloud/testing/accounts';
import { MenuItem } from '../common/ui/menu';
import { FakeBackend } from '../desktop/testing/fake_backend';
import { FakeCore } from '../desktop/testing/fake_core';
import { render_in_main_window } from '../desktop/testing/frame_harness';
import { LibraryScreen } from './library_screen';

const project = (id: string, title: string, patch: Record<string, unknown> = {}) => ({
  id,
  title,
  createdAt: 1_700_000_000_000,
  updatedAt: 1_700_000_000_000,
  mode: 'screen',
  status: 'ready',
  files: { screen: null, camera: null, thumbnail: null },
  dir: `/library/${id}.vantorix`,
  sizeBytes: 0,
  ...patch,
});

function core(projects: unknown[] | (() => unknown), commands: Record<string, (args: Record<string, unknown>) => unknown> = {}) {
  return new FakeCore({
    list_projects: typeof projects === 'function' ? projects : () => projects,
    library_dir: () => '/library',
    ...commands,
  });
}

const titles = () => [...document.querySelectorAll('[data-item-title]')].map((node) => node.textContent);

describe('LibraryScreen', { timeout: 30_000 }, () => {
  it('shows the sentence of a failed listing and what the other lists hold', async () => {
    render_in_main_window(<LibraryScreen />, {
      core: core(() => Promise.reject('disk gone'), {
        list_screenshots: () => [{ path: '/shots/a.png', fileName: 'a.png', title: 'Login page', createdAt: 1, sizeBytes: 10, width: 800, height: 600 }],
      }),
    });
    expect(await screen.findByRole('alert')).toHaveProperty('textContent', 'Could not read your recordings');
    await waitFor(() => expect(titles()).toEqual(['Login page']));
    expect(screen.getByText('Screenshot · 800×600')).toBeTruthy();
  });

  it('reads the lists again on the events that change them, and when an import ends', async () => {
    let listings = 0;
    const fake = core(() => {
      listings += 1;
      return [project('a', `Take ${listings}`)];
    });
    render_in_main_window(<LibraryScreen />, { core: fake });
    await waitFor(() => expect(titles()).toEqual(['Take 1']));
    for (const event of ['import-started', 'project-renamed', 'sop-edited', 'screenshots-changed']) {
      const before = listings;
      fake.emit(event, {});
      await waitFor(() => expect(listings).toBe(before + 1));
    }
    const before = listings;
    fake.emit('import-progress', { projectId: 'a', stage: 'copying', file: 'screen', receivedBytes: 0, totalBytes: 0 });
    fake.emit('import-progress', { projectId: 'a', stage: 'done', file: null, receivedBytes: 0, totalBytes: 0 });
    await waitFor(() => expect(listings).toBe(before + 1));
  });

  it('shows the progress bar of a conversion under "Importing…"', async () => {
    const fake = core([project('a', 'Talk', { status: 'importing' })]);
    render_in_main_window(<LibraryScreen />, { core: fake });
    await screen.findByText('Importing…');
    expect(screen.queryByRole('progressbar')).toBeNull();
    fake.emit('import-progress', { projectId: 'a', stage: 'copying', file: 'screen', receivedBytes: 30, totalBytes: 120 });
    expect((await screen.findByRole('progressbar')).getAttribute('aria-valuenow')).toBe('25');
  });

  it('covers the library while files are dragged, and opens the import dialog with the dropped pair', async () => {
    const fake = core([project('a', 'Talk')]);
    render_in_main_window(<LibraryScreen />, { core: fake });
    await waitFor(() => expect(titles()).toEqual(['Talk']));
    fake.emit('file-drop', { type: 'enter', paths: [] });
    expect(await screen.findByText('Drop a video to import it')).toBeTruthy();
    fake.emit('file-drop', { type: 'leave', paths: [] });
    await waitFor(() => expect(screen.queryByText('Drop a video to import it')).toBeNull());
    fake.emit('file-drop', { type: 'over', paths: [] });
    fake.emit('file-drop', { type: 'drop', paths: ['/in/facecam.mov', '/in/notes.txt', '/in/demo.mp4'] });
    const dialog = await screen.findByRole('dialog', { name: 'Import a video' });
    expect(screen.queryByText('Drop a video to import it')).toBeNull();
    expect(within(dialog).getByText('demo.mp4')).toBeTruthy();
    expect(within(dialog).getByText('facecam.mov')).toBeTruthy();
    expect((within(dialog).getByLabelText('Title') as HTMLInputElement).value).toBe('demo');
  });

  it('says what a drop without a video would need', async () => {
    const fake = core([project('a', 'Talk')]);
    render_in_main_window(<LibraryScreen />, { core: fake });
    await waitFor(() => expect(titles()).toEqual(['Talk']));
    fake.emit('file-drop', { type: 'drop', paths: ['/in/shot.png'] });
    expect(await screen.findByText('Drop an MP4, MOV or WebM video to import it.')).toBeTruthy();
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('keeps the Trash confirmation open with the sentence when the move fails', async () => {
    const fake = core([project('a', 'Talk')], { delete_project: () => Promise.reject('The AppleScript exited with error. stderr: busy') });
    render_in_main_window(<LibraryScreen />, { core: fake });
    await userEvent.click(await screen.findByRole('button', { name: 'Options for Talk' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Move to Trash' }));
    const dialog = await screen.findByRole('alertdialog');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Move to Trash' }));
    expect(await screen.findByText('The AppleScript exited with error. stderr: busy')).toBeTruthy();
    expect(screen.getByRole('alertdialog')).toBeTruthy();
    expect(fake.callsOf('delete_project')).toEqual([{ id: 'a' }]);
  });

  it('closes the rename dialog without a call for an unchanged name, and shows a failure', async () => {
    const fake = core([project('a', 'Talk')], { rename_project: () => Promise.reject({}) });
    render_in_main_window(<LibraryScreen />, { core: fake });
    const rename = async () => {
      await userEvent.click(await screen.findByRole('button', { name: 'Options for Talk' }));
      await userEvent.click(await screen.findByRole('menuitem', { name: 'Rename' }));
      return screen.findByRole('dialog', { name: 'Rename recording' });
    };
    let dialog = await rename();
    await userEvent.type(within(dialog).getByLabelText('Name'), '  ');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Rename' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(fake.callsOf('rename_project')).toEqual([]);
    dialog = await rename();
    await userEvent.clear(within(dialog).getByLabelText('Name'));
    await userEvent.type(within(dialog).getByLabelText('Name'), 'New name');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Rename' }));
    expect(await screen.findByText('Could not rename it')).toBeTruthy();
    expect(fake.callsOf('rename_project')).toEqual([{ id: 'a', title: 'New name' }]);
  });

  it('copies the agent ID through the core, and asks to sign in before sharing', async () => {
    const fake = core([project('00000000-0000-4000-8000-00000000000a', 'Talk')], { copy_text: () => null });
    render_in_main_window(<LibraryScreen />, { core: fake });
    await userEvent.click(await screen.findByRole('button', { name: 'Options for Talk' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Copy ID' }));
    expect(await screen.findByText('Copied ID: paste it to your AI agent')).toBeTruthy();
    expect(fake.callsOf('copy_text')).toEqual([{ text: 'Vantorix local video videoId=00000000-0000-4000-8000-00000000000a' }]);
    await userEvent.click(screen.getByRole('button', { name: 'Options for Talk' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Share…' }));
    const dialog = await screen.findByRole('dialog', { name: 'Sign in to Vantorix' });
    expect(within(dialog).getByText('Sign in to share it. Everything on this computer keeps working without an account.')).toBeTruthy();
  });

  it('publishes the count of the "all" view to the sidebar, and none once it closes', async () => {
    const { libraryView, unmount } = render_in_main_window(<LibraryScreen />, { core: core([project('a', 'One'), project('b', 'Two')]) });
    await waitFor(() => expect(libraryView.current().count).toBe(2));
    libraryView.set_library_view({ search: 'one' });
    await waitFor(() => expect(titles()).toEqual(['One']));
    expect(libraryView.current().count).toBe(2);
    unmount();
    expect(libraryView.current().count).toBeNull();
  });
});

describe('LibraryScreen with a video on Vantorix', { timeout: 30_000 }, () => {
  const CLOUD = { videoId: 'cv1', shareUrl: 'https://app.test/v/t1', server: 'https://app.test', editRevision: 0, uploadedAt: 1 };
  const signedIn = {
    status: 'signedIn' as const,
    account: ALICE,
    client: new FakeBackend(),
    convexAuth: 'authenticated' as const,
    settings: { webUrl: 'https://app.test', convexUrl: 'https://backend.test', organizations: false },
  };

  function drawWithViews(fake: FakeCore, removal: () => Promise<void>) {
    const views: ItemSharingViews = {
      SharingDialog: ({ kind, id, onClose }) => (
        <button type="button" data-testid="sharing" onClick={onClose}>
          {kind} {id}
        </button>
      ),
      ClientWorkspaceSubmenu: ({ videoId, onRemove }) => <MenuItem onSelect={() => onRemove('Acme', removal)}>Workspace of {videoId}</MenuItem>,
      ReviewDialog: ({ videoId, title, onClose }) => (
        <button type="button" data-testid="review" onClick={onClose}>
          {videoId} {title}
        </button>
      ),
    };
    return render_in_main_window(
      <ItemSharingProvider views={views}>
        <LibraryScreen />
      </ItemSharingProvider>,
      { core: fake, cloud: signedIn },
    );
  }

  it("opens the cloud's sharing dialog from Share…, and only for a video on this web application", async () => {
    drawWithViews(core([project('a', 'Talk', { cloud: CLOUD }), project('b', 'Local')]), async () => undefined);
    await userEvent.click(await screen.findByRole('button', { name: 'Options for Talk' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Share…' }));
    expect((await screen.findByTestId('sharing')).textContent).toBe('video cv1');
    await userEvent.click(screen.getByTestId('sharing'));
    await userEvent.click(screen.getByRole('button', { name: 'Options for Local' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Share…' }));
    expect(await screen.findByRole('dialog', { name: 'Share it to Vantorix first' })).toBeTruthy();
    expect(screen.queryByTestId('sharing')).toBeNull();
  });

  it('requests a review of a video on this web application; one only on this computer is shared first', async () => {
    drawWithViews(core([project('a', 'Talk', { cloud: CLOUD }), project('b', 'Local')]), async () => undefined);
    await userEvent.click(await screen.findByRole('button', { name: 'Options for Talk' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Request a review' }));
    expect((await screen.findByTestId('review')).textContent).toBe('cv1 Talk');
    await userEvent.click(screen.getByTestId('review'));
    await userEvent.click(screen.getByRole('button', { name: 'Options for Local' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Request a review' }));
    const dialog = await screen.findByRole('dialog', { name: 'Share it to Vantorix first' });
    expect(dialog.textContent).toContain('To request a review');
    expect(screen.queryByTestId('review')).toBeNull();
  });

  it('asks before the client workspace takes the video away, and removes it once', async () => {
    let removals = 0;
    let refuse = true;
    drawWithViews(core([project('a', 'Talk', { cloud: CLOUD })]), async () => {
      removals += 1;
      if (refuse) throw new Error('offline');
    });
    await userEvent.click(await screen.findByRole('button', { name: 'Options for Talk' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Workspace of cv1' }));
    const dialog = await screen.findByRole('dialog', { name: 'Remove from Acme?' });
    expect(removals).toBe(0);
    await userEvent.click(within(dialog).getByRole('button', { name: 'Remove' }));
    expect(await screen.findByText("That didn't work. Try again.")).toBeTruthy();
    refuse = false;
    await userEvent.click(within(dialog).getByRole('button', { name: 'Remove' }));
    expect(await screen.findByText('Removed from Acme')).toBeTruthy();
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(removals).toBe(2);
  });
});
