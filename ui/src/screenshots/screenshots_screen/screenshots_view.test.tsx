// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { ItemSharingProvider } from '../../common/cloud/item_sharing';
import { FakeBackend } from '../../desktop/testing/fake_backend';
import { FakeCore } from '../../desktop/testing/fake_core';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { ScreenshotsView } from './screenshots_view';

const TOKEN = 'ab12'.repeat(6);
const HOUR = 3_600_000;
const local = (title: string, patch: Record<string, unknown> = {}) => ({
  path: `/shots/${title}.png`,
  fileName: `${title}.png`,
  title,
  width: 800,
  height: 600,
  sizeBytes: 2048,
  createdAt: Date.now() - HOUR,
  edited: false,
  shareUrl: null,
  ...patch,
});
const cloudShot = (id: string, patch: Record<string, unknown> = {}) => ({
  _id: id,
  title: `cloud ${id}`,
  createdAt: Date.now() - 2 * HOUR,
  shareToken: TOKEN,
  shared: true,
  url: `https://cdn.example/${id}.png`,
  ...patch,
});

function draw(list: () => unknown, { backend, place = 'all' as const }: { backend?: FakeBackend; place?: 'all' | 'local' | 'cloud' } = {}) {
  const core = new FakeCore({ list_screenshots: list, delete_screenshot: () => null, copy_screenshot: () => null });
  let count = -1;
  const drawn = render_in_main_window(<ScreenshotsView search="" place={place} layout="grid" onCount={(n) => (count = n)} />, {
    core,
    cloud: backend === undefined ? {} : { client: backend, convexAuth: 'authenticated', status: 'signedIn', settings: { webUrl: 'https://app.example/' } as never },
  });
  return { ...drawn, count: () => count };
}

const entry = (key: string) => document.querySelector(`[data-screenshot-entry="${key}"]`) as HTMLElement;

async function menuTexts(title: string) {
  await userEvent.click(screen.getByRole('button', { name: `Options for ${title}` }));
  const menu = await screen.findByRole('menu');
  return within(menu).getAllByRole('menuitem').map((item) => item.textContent);
}

describe('the Screenshots view', { timeout: 30_000 }, () => {
  it('pairs a local screenshot with its upload by token and lists the rest apart', async () => {
    const backend = new FakeBackend().answer('screenshots:list', [cloudShot('c1'), cloudShot('c2', { shareToken: 'f'.repeat(24), title: 'web only' })]);
    const drawn = draw(() => [local('Paired', { shareUrl: `https://app.example/s/${TOKEN}` })], { backend });
    await waitFor(() => expect(entry('cloud:c2')).toBeTruthy());
    expect(entry('cloud:c1')).toBeNull();
    expect(within(entry('local:/shots/Paired.png')).getByText('On this computer · On Vantorix · 1h ago')).toBeTruthy();
    expect(drawn.count()).toBe(2);
    expect(await menuTexts('Paired')).toEqual([
      'Annotate',
      'Copy image',
      'Copy text',
      'Copy ID',
      'Turn link off',
      'Copy link',
      'Open the share page',
      'Show in folder',
      'Move to Trash',
      'Delete from Vantorix',
    ]);
  });

  it('offers the upload again when the link is gone from the web', async () => {
    const backend = new FakeBackend().answer('screenshots:list', []);
    draw(() => [local('Gone', { shareUrl: `https://app.example/s/${TOKEN}` })], { backend });
    await waitFor(() => expect(screen.queryByText('Loading Vantorix screenshots…')).toBeNull());
    const texts = await menuTexts('Gone');
    expect(texts).toContain('Upload to Vantorix');
    expect(texts).not.toContain('Copy link');
  });

  it('without a connection shows local items with their upload mark and link entries', async () => {
    draw(() => [local('Shared', { shareUrl: `https://app.example/s/${TOKEN}`, edited: true })]);
    await screen.findByText('On this computer · Uploaded · 1h ago');
    const texts = await menuTexts('Shared');
    expect(texts).toContain('Copy link');
    expect(texts).not.toContain('Upload to Vantorix');
    const chips = document.querySelector('[data-menu-chips]')!;
    expect(chips.textContent).toBe('UploadedAnnotated2 KB');
  });

  it('shows its empty states by what is there before filtering', async () => {
    const { unmount } = draw(() => []);
    await screen.findByText('No screenshots yet');
    expect(document.querySelector('[data-library-empty="screenshots"]')).toBeTruthy();
    unmount();
    draw(() => [local('Only here')], { place: 'cloud' });
    await screen.findByText('Nothing matches');
  });

  it('moves a screenshot to the Trash only after the confirmation', async () => {
    const { core } = draw(() => [local('Old')]);
    await screen.findByText('Old');
    await userEvent.click(screen.getByRole('button', { name: 'Options for Old' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Move to Trash' }));
    const dialog = await screen.findByRole('dialog');
    expect(dialog.textContent).toContain('Move “Old” to the Trash? You can restore it from the Trash. A copy on Vantorix stays.');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    expect(core.callsOf('delete_screenshot')).toEqual([]);
    await userEvent.click(screen.getByRole('button', { name: 'Options for Old' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Move to Trash' }));
    await userEvent.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Move to Trash' }));
    await waitFor(() => expect(core.callsOf('delete_screenshot')).toEqual([{ path: '/shots/Old.png' }]));
    await screen.findByText('Moved to the Trash');
  });

  it('shows a failed folder read as its sentence and an empty list', async () => {
    draw(() => {
      throw 'The screenshot folder is missing';
    });
    await screen.findByText('The screenshot folder is missing');
    await screen.findByText('No screenshots yet');
  });

  it('keeps the folder listed and says so when the uploads cannot be loaded', async () => {
    const backend = new FakeBackend().answer('screenshots:list', new Error('[Request ID: 3] Server Error'));
    draw(() => [local('Kept', { shareUrl: `https://app.example/s/${TOKEN}` })], { backend });
    await screen.findByText('Your screenshots on Vantorix could not be loaded. Those on this computer are all here.');
    expect(within(entry('local:/shots/Kept.png')).getByText('On this computer · Uploaded · 1h ago')).toBeTruthy();
    expect(screen.queryByText('Loading Vantorix screenshots…')).toBeNull();
  });

  it("opens the cloud's sharing dialog of an uploaded screenshot", async () => {
    const backend = new FakeBackend().answer('screenshots:list', [cloudShot('c2', { shareToken: 'f'.repeat(24), title: 'web only' })]);
    const views = { SharingDialog: ({ kind, id }: { kind: string; id: string }) => <p data-testid="sharing">{`${kind} ${id}`}</p>, ClientWorkspaceSubmenu: () => null, ReviewDialog: () => null };
    render_in_main_window(
      <ItemSharingProvider views={views}>
        <ScreenshotsView search="" place="all" layout="grid" onCount={() => undefined} />
      </ItemSharingProvider>,
      { core: new FakeCore({ list_screenshots: () => [] }), cloud: { client: backend, convexAuth: 'authenticated', status: 'signedIn' } },
    );
    await waitFor(() => expect(entry('cloud:c2')).toBeTruthy());
    await userEvent.click(screen.getByRole('button', { name: 'Options for web only' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Share…' }));
    expect(screen.getByTestId('sharing').textContent).toBe('screenshot c2');
  });
});
