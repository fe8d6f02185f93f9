// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { BackendScope } from '../../common/cloud/backend_scope';
import { ALICE } from '../../common/cloud/testing/accounts';
import { WebSwitchSource } from '../../common/cloud/web_switches';
import { BackendFailure, FakeBackend } from '../../desktop/testing/fake_backend';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { MediaTab } from './media_tab';
import { UploadPanel } from './upload_panel';

const ITEMS = [
  { _id: 'clip', kind: 'video', name: 'Intro clip', url: 'https://store.test/clip.mp4', durationMs: 12_000, width: 1920, height: 1080, sizeBytes: 4_404_019, usedIn: 2, canEdit: true, audience: 'private', onlyMe: true, mine: true },
  { _id: 'cat', kind: 'gif', name: 'Cat', url: 'https://media.giphy.test/cat.gif', giphy: { pageUrl: 'https://giphy.test/cat' }, usedIn: 0, canEdit: true, mine: false, createdBy: 'Bob' },
  { _id: 'bell', kind: 'audio', name: 'Bell', url: 'javascript:alert(1)', durationMs: 2000, usedIn: 0, canEdit: false },
];

function draw(backend: FakeBackend, switches: Record<string, unknown> = { mediaOverlays: true }) {
  const counts: (number | null)[] = [];
  const opened: string[] = [];
  const rendered = render_in_main_window(<MediaTab search="  " onCount={(count) => counts.push(count)} />, {
    cloud: {
      status: 'signedIn',
      account: ALICE,
      client: backend,
      convexAuth: 'authenticated',
      settings: { webUrl: 'https://app.test', convexUrl: 'https://b.test', organizations: true },
      switches: new WebSwitchSource(async () => ({ ok: true, json: async () => switches })),
      host: { publicOrigin: 'https://app.test', openUrl: async (url) => void opened.push(url), copyText: async () => undefined },
    },
  });
  return { ...rendered, counts, opened };
}

const card = (id: string) => document.querySelector<HTMLElement>(`[data-media-card="${id}"]`)!;
const menuOf = async (name: string) => {
  await userEvent.click(screen.getByRole('button', { name: `More for ${name}` }));
  return screen.findByRole('menu');
};

describe('the media tab', { timeout: 30_000 }, () => {
  it('lists the shelf with each card\'s facts, menus by rights, and reports the count', async () => {
    const { counts, opened } = draw(new FakeBackend().answer('media:list', ITEMS));
    await waitFor(() => expect(card('clip')).toBeTruthy());
    expect(card('clip').textContent).toContain('Video clip · 0:12 · 1920×1080 · 4.2 MB');
    expect(card('clip').textContent).toContain('Used in 2 projects');
    expect(card('clip').textContent).toContain('Only me');
    expect(card('cat').textContent).toContain('Powered by GIPHY');
    expect(card('cat').textContent).toContain('By Bob');
    expect(counts.at(-1)).toBe(3);

    const clipMenu = await menuOf('Intro clip');
    expect(within(clipMenu).getAllByRole('menuitem').map((item) => item.textContent)).toEqual(['Open', 'Rename', 'Share with the organization', 'Replace everywhere…', 'Delete']);
    await userEvent.keyboard('{Escape}');
    const catMenu = await menuOf('Cat');
    await userEvent.click(within(catMenu).getByRole('menuitem', { name: 'View on GIPHY' }));
    const bellMenu = await menuOf('Bell');
    expect(within(bellMenu).getAllByRole('menuitem').map((item) => item.textContent)).toEqual(['Open']);
    // An address that is not http or https is never handed to the browser.
    await userEvent.click(within(bellMenu).getByRole('menuitem', { name: 'Open' }));
    expect(opened).toEqual(['https://giphy.test/cat']);
  });

  it('renames, refuses to delete an item in use and replaces it, but not with itself', async () => {
    const backend = new FakeBackend(async (name) => (name === 'media:replaceEverywhere' ? { videoIds: ['v1', 'v2'], skipped: 1 } : null)).answer('media:list', ITEMS);
    draw(backend);
    await waitFor(() => expect(card('clip')).toBeTruthy());
    await userEvent.click(within(await menuOf('Intro clip')).getByRole('menuitem', { name: 'Rename' }));
    const field = screen.getByRole('textbox');
    await userEvent.clear(field);
    await userEvent.type(field, '  Opening  ');
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('Renamed')).toBeTruthy();

    await userEvent.click(within(await menuOf('Intro clip')).getByRole('menuitem', { name: 'Delete' }));
    expect(screen.getByRole('heading', { name: "It's still in use" })).toBeTruthy();
    expect(screen.getByText('Used in 2 projects. Remove it from those projects, or replace it everywhere with another item, then delete it.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Delete' })).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: 'Replace everywhere…' }));
    const picker = await screen.findByRole('dialog', { name: 'Replace "Intro clip" everywhere with…' });
    expect(within(picker).getByRole('tab', { name: 'All media', selected: true })).toBeTruthy();
    await userEvent.click(await within(picker).findByRole('button', { name: /Intro clip/ }));
    await userEvent.click(within(await menuOf('Intro clip')).getByRole('menuitem', { name: 'Replace everywhere…' }));
    await userEvent.click(await within(await screen.findByRole('dialog')).findByRole('button', { name: /Cat/ }));
    expect(await screen.findByText("Replaced in 2 projects; 1 you can't edit kept it.")).toBeTruthy();
    expect(backend.mutations).toEqual([
      { name: 'media:rename', args: { assetId: 'clip', name: 'Opening' } },
      { name: 'media:replaceEverywhere', args: { fromAssetId: 'clip', toAssetId: 'cat' } },
    ]);
  });

  it('says the backend\'s sentence or the fallback when a change fails, and nothing matches a filter', async () => {
    const backend = new FakeBackend(async (name) => Promise.reject(name === 'media:setAudience' ? new BackendFailure('Only admins can share media.') : new Error('boom'))).answer('media:list', ITEMS);
    draw(backend);
    await waitFor(() => expect(card('clip')).toBeTruthy());
    await userEvent.click(within(await menuOf('Intro clip')).getByRole('menuitem', { name: 'Share with the organization' }));
    expect(await screen.findByText('Only admins can share media.')).toBeTruthy();
    await userEvent.click(within(await menuOf('Cat')).getByRole('menuitem', { name: 'Delete' }));
    await userEvent.click(within(screen.getByRole('dialog', { name: 'Delete "Cat"?' })).getByRole('button', { name: 'Delete' }));
    expect(await screen.findByText("Couldn't delete it.")).toBeTruthy();
    await userEvent.keyboard('{Escape}');
    act(() => backend.push('media:list', []));
    await userEvent.click(screen.getByRole('radio', { name: 'In use' }));
    expect(await screen.findByText('Nothing matches')).toBeTruthy();
  });

  it('shows the site\'s switch card when media is off there', async () => {
    draw(new FakeBackend().answer('media:list', ITEMS), { mediaOverlays: false });
    expect(await screen.findByText("Media isn't turned on for your Vantorix site")).toBeTruthy();
    expect(screen.getByText('Whoever runs your Vantorix site can turn it on (NEXT_PUBLIC_FEATURE_MEDIA_OVERLAYS).')).toBeTruthy();
  });
});

describe('the upload panel', { timeout: 30_000 }, () => {
  it('uploads the first ten of twelve dropped files and lists the eight newest, with each refusal', async () => {
    let storage = 0;
    const backend = new FakeBackend(async (name, args) => (name === 'media:prepareUpload' ? { uploadUrl: `http://store.test/${++storage}`, storageId: `s${storage}` } : { _id: String(args.storageId), kind: 'picture', name: String(args.name) }));
    const sent: string[] = [];
    render_in_main_window(
      <BackendScope>
        <UploadPanel kinds={['picture', 'video']} io={{ readMetadata: async () => ({ width: 10, height: 10 }), put: async (url) => void sent.push(url) }} />
      </BackendScope>,
      {
      cloud: { status: 'signedIn', account: ALICE, client: backend, convexAuth: 'authenticated' },
    });
    expect(screen.getByText('Pictures: PNG, JPG or WEBP, up to 20 MB')).toBeTruthy();
    expect(screen.getByText('Video clips: MP4, WEBM or MOV, up to 200 MB and 3 minutes')).toBeTruthy();
    const files = Array.from({ length: 12 }, (_, index) => new File(['x'], index === 9 ? 'song.mp3' : `shot_${index}.png`, { type: '' }));
    fireEvent.drop(document.querySelector('[data-drop-zone]')!, { dataTransfer: { files } });
    await waitFor(() => expect(document.querySelectorAll('[data-upload-job="done"]')).toHaveLength(7));
    const rows = within(screen.getByRole('list', { name: 'Uploads' })).getAllByRole('listitem');
    expect(rows.map((row) => row.textContent)).toEqual(['song.mp3Choose pictures or video clips here.', ...[8, 7, 6, 5, 4, 3, 2].map((index) => `shot_${index}.png`)]);
    expect(sent).toHaveLength(9);
    expect(backend.mutations.filter((call) => call.name === 'media:finishUpload').map((call) => call.args.name)).toContain('shot 0');
  });
});
