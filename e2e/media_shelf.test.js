import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import { mkdtemp, rm } from 'node:fs/promises';
import { promisify } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { FRAME_QUERIES } from './support/frame_queries.js';
import { makeVideo } from './support/media.js';
import { startObjectStore } from './support/object_store.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';
import { attachSyncBackend } from './support/sync_backend.js';

describe('the media shelf in Chromium against the headless core', () => {
  let cloud;
  let storage;
  let sync;
  let opened;
  let page;
  let scratch;
  const store = { media: [], calls: [], next: 0 };
  const calls = (path) => store.calls.filter((call) => call.path === path).map((call) => call.args);
  const logged = (handlers) =>
    Object.fromEntries(Object.entries(handlers).map(([path, run]) => [path, (request) => (store.calls.push({ path, args: request.args }), run(request))]));
  const listed = ({ args }) =>
    store.media.filter((item) => (args.kinds === undefined || args.kinds.includes(item.kind)) && (args.view !== 'inUse' || item.usedIn > 0) && (args.search === undefined || item.name.toLowerCase().includes(args.search.toLowerCase())));

  before(async () => {
    scratch = await mkdtemp(join(tmpdir(), 'vantorix-media-'));
    cloud = await startCloudStandIns({ sessionMode: true });
    storage = await startObjectStore();
    sync = attachSyncBackend(cloud.backend.server, {
      accepts: (token) => cloud.state.issued.includes(token),
      queries: logged({
        ...FRAME_QUERIES,
        'media:list': listed,
        'media:gifSearch': () => ({ enabled: false }),
      }),
      mutations: logged({
        'media:prepareUpload': ({ args }) => {
          store.next += 1;
          return { uploadUrl: `${storage.url}/upload/${store.next}`, storageId: `st${store.next}`, contentType: args.contentType };
        },
        'media:rename': ({ args }) => void (store.media = store.media.map((item) => (item._id === args.assetId ? { ...item, name: args.name } : item))),
        'media:remove': ({ args }) => void (store.media = store.media.filter((item) => item._id !== args.assetId)),
        'media:replaceEverywhere': ({ args }) => {
          const from = store.media.find((item) => item._id === args.fromAssetId);
          store.media = store.media.map((item) => (item._id === args.toAssetId ? { ...item, usedIn: item.usedIn + from.usedIn } : item._id === from._id ? { ...item, usedIn: 0 } : item));
          void sync.refresh();
          return { videoIds: ['v1', 'v2'], skipped: 0 };
        },
      }),
      actions: logged({
        'media:finishUpload': ({ args }) => {
          const number = args.storageId.slice(2);
          const file = storage.files.get(`/upload/${number}`);
          const kind = file.type.startsWith('video/') ? 'video' : 'picture';
          const item = { _id: `m${number}`, kind, name: args.name, url: `${storage.url}/upload/${number}`, durationMs: args.durationMs, width: args.width, height: args.height, sizeBytes: file.bytes.length, usedIn: 0, canEdit: true, mine: true };
          store.media = [item, ...store.media];
          void sync.refresh();
          return item;
        },
      }),
    });
    opened = await openSignedInMainPage(cloud, { width: 1440, height: 900 });
    page = opened.page;
    await opened.played.invoke('save_settings', { settings: { webUrl: cloud.web.url, convexUrl: cloud.backend.url, organizations: false } });
    await page.reload();
    await page.locator('[data-screen="library"]').waitFor();
    await page.getByRole('tab', { name: 'Media' }).click();
  });

  after(async () => {
    sync?.close();
    await opened?.close();
    await cloud?.close();
    await storage?.close();
    if (scratch !== undefined) await rm(scratch, { recursive: true, force: true });
  });

  it('starts empty, then uploads an ffmpeg clip whose length, size and bytes reach the backend', async () => {
    await page.getByText('No media yet').waitFor();
    await shoot(page, 'media-empty');
    const clip = join(scratch, 'Product_demo_final.mp4');
    await makeVideo(clip, { seconds: 2, size: '640x360' });
    const { size } = await stat(clip);
    await page.getByRole('button', { name: 'Upload media' }).first().click();
    await page.locator('[data-media-chooser]').setInputFiles(clip);
    await page.locator('[data-upload-job="done"]').waitFor({ timeout: 30_000 });
    assert.deepEqual(calls('media:prepareUpload'), [{ contentType: 'video/mp4', sizeBytes: size, kinds: ['picture', 'gif', 'video', 'audio'] }]);
    const [finished] = calls('media:finishUpload');
    assert.equal(finished.name, 'Product demo final');
    assert.ok(Math.abs(finished.durationMs - 2000) <= 100, `duration ${finished.durationMs}`);
    assert.deepEqual([finished.width, finished.height], [640, 360]);
    assert.ok(storage.files.get('/upload/1').bytes.equals(await readFile(clip)));
    const card = page.locator('[data-media-card="m1"]');
    await card.getByText('Product demo final').waitFor();
    await card.getByText(/^Video clip · 0:02 · 640×360 · \d+ KB$/).waitFor();
    await page.getByText('1 item', { exact: true }).waitFor();
    await shoot(page, 'media-uploaded');
  });

  it('takes ten of twelve dropped pictures and lists the eight newest jobs', async () => {
    const { stdout: png } = await promisify(execFile)('convert', ['-size', '320x180', 'gradient:#fde68a-#d97706', 'png:-'], { encoding: 'buffer' });
    await page.evaluate((base64) => {
      const bytes = Uint8Array.from(atob(base64), (char) => char.charCodeAt(0));
      const transfer = new DataTransfer();
      for (let index = 1; index <= 12; index += 1) transfer.items.add(new File([bytes], `Shot_${index}.png`, { type: 'image/png' }));
      document.querySelector('[data-drop-zone]').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, png.toString('base64'));
    await page.waitForFunction(() => document.querySelectorAll('[data-upload-job="done"]').length === 8, null, { timeout: 30_000 });
    await page.waitForFunction(() => document.querySelectorAll('[data-media-card]').length === 11, null, { timeout: 30_000 });
    assert.equal(calls('media:prepareUpload').length, 11);
    const jobs = await page.locator('[data-upload-job]').allTextContents();
    assert.deepEqual(jobs, [10, 9, 8, 7, 6, 5, 4, 3].map((index) => `Shot_${index}.png`));
    await shoot(page, 'media-dropped');
  });

  it('renames an item and refuses a name of spaces', async () => {
    await page.getByRole('button', { name: 'More for Product demo final' }).click();
    await page.getByRole('menuitem', { name: 'Rename' }).click();
    const dialog = page.getByRole('dialog', { name: 'Rename' });
    await dialog.getByRole('textbox').fill('   ');
    assert.equal(await dialog.getByRole('button', { name: 'Save' }).isDisabled(), true);
    await dialog.getByRole('textbox').fill('Launch teaser');
    await shoot(page, 'media-rename');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await page.getByText('Renamed').first().waitFor();
    await page.locator('[data-media-card="m1"]').getByText('Launch teaser').waitFor();
    assert.deepEqual(calls('media:rename'), [{ assetId: 'm1', name: 'Launch teaser' }]);
  });

  it('refuses to delete a clip in use and replaces it everywhere through the picker', async () => {
    store.media = store.media.map((item) => (item._id === 'm1' ? { ...item, usedIn: 2 } : item));
    await sync.refresh();
    const card = page.locator('[data-media-card="m1"]');
    await card.getByText('Used in 2 projects').waitFor();
    await page.getByRole('button', { name: 'More for Launch teaser' }).click();
    await page.getByRole('menuitem', { name: 'Delete' }).click();
    const refusal = page.getByRole('dialog', { name: "It's still in use" });
    await refusal.getByText('Used in 2 projects. Remove it from those projects, or replace it everywhere with another item, then delete it.').waitFor();
    await shoot(page, 'media-still-in-use');
    await refusal.getByRole('button', { name: 'Replace everywhere…' }).click();
    const picker = page.getByRole('dialog', { name: 'Replace "Launch teaser" everywhere with…' });
    await picker.getByRole('tab', { name: 'All media', selected: true }).waitFor();
    await picker.locator('[data-media-item="m2"]').waitFor();
    await shoot(page, 'media-picker');
    await picker.locator('[data-media-item="m2"]').click();
    await page.getByText('Replaced in 2 projects.').first().waitFor();
    assert.deepEqual(calls('media:replaceEverywhere'), [{ fromAssetId: 'm1', toAssetId: 'm2' }]);
    assert.equal(calls('media:remove').length, 0);
  });
});
