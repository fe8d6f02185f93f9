import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { makeVideo } from './support/media.js';
import { startMediaServer } from './support/media_server.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';

const DAY_MS = 86_400_000;

describe('importing a video from the cloud library in Chromium against the headless core', () => {
  let cloud;
  let media;
  let opened;
  let page;
  let videos;

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    opened = await openSignedInMainPage(cloud, { width: 1280, height: 860 });
    page = opened.page;
    const { home } = opened.app;
    await makeVideo(join(home, 'screen.mp4'), { size: '640x360', seconds: 2 });
    await makeVideo(join(home, 'thumbnail.jpg'), { source: 'smptehdbars', size: '320x180', codec: [], extra: ['-frames:v', '1'] });
    media = await startMediaServer({
      '/screen.mp4': { body: await readFile(join(home, 'screen.mp4')), type: 'video/mp4' },
      '/thumbnail.jpg': { body: await readFile(join(home, 'thumbnail.jpg')), type: 'image/jpeg' },
    });
    const now = Date.now();
    videos = [
      { _id: 'video_launch', title: 'Launch walkthrough', durationMs: 125_000, mode: 'screen', createdAt: now - 3 * DAY_MS, thumbnailUrl: `${media.origin}/thumbnail.jpg`, transcriptStatus: 'done', audience: 'org' },
      { _id: 'video_bug', title: 'Checkout bug report', durationMs: 9_400, mode: 'screen', createdAt: now - 40 * DAY_MS, transcriptStatus: 'pending', audience: 'private' },
    ];
    cloud.functions['videos:list'] = () => videos;
    cloud.functions['videos:get'] = ({ videoId }) =>
      videoId === 'video_launch'
        ? { screenUrl: `${media.origin}/screen.mp4`, mimeType: 'video/mp4', title: 'Launch walkthrough', durationMs: 2000, width: 640, height: 360, editRevision: 4 }
        : null;
    cloud.functions['desktopSync:versions'] = () => ({ versions: [] });
  });

  after(async () => {
    await opened?.close();
    await cloud?.close();
    await media?.close();
  });

  const openCloudTab = async () => {
    await page.getByRole('button', { name: 'More library actions' }).click();
    await page.getByRole('menuitem', { name: 'Import a video…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Import a video' });
    await dialog.getByRole('tab', { name: 'From Vantorix' }).click();
    return dialog;
  };

  it('lists the cloud videos with their picture, audience, length, date and transcript', async () => {
    const dialog = await openCloudTab();
    const list = dialog.getByRole('list', { name: 'Your Vantorix videos' });
    await list.waitFor();
    const rows = list.getByRole('listitem');
    assert.equal(await rows.count(), 2);
    const first = rows.nth(0);
    await first.locator('img').evaluate((image) => image.decode());
    assert.equal(await first.locator('img').evaluate((image) => image.naturalWidth), 320);
    assert.match(await first.innerText(), /Launch walkthrough\s+Organization\s+2:05 · .+ · has transcript/);
    assert.match(await rows.nth(1).innerText(), /Checkout bug report\s+Only me\s+0:09 · [^·]+$/m);
    const listed = cloud.backend.to('/api/query').map((request) => JSON.parse(request.body)).filter((call) => call.path === 'videos:list');
    assert.deepEqual(listed.map((call) => call.args), [{}]);
    await shoot(page, 'import-dialog-cloud-list');
  });

  it('shows a failed listing above the list, and an empty library once refreshed', async () => {
    const dialog = page.getByRole('dialog', { name: 'Import a video' });
    cloud.functions['videos:list'] = () => {
      throw new Error('Uncaught Error: The library is being moved. Try again in a minute.');
    };
    await dialog.getByRole('button', { name: 'Refresh' }).click();
    const alert = dialog.getByRole('alert');
    await alert.waitFor();
    assert.match(await alert.innerText(), /The library is being moved/);
    assert.equal(await dialog.getByRole('listitem').count(), 2, 'the list shown stays under the sentence');
    await shoot(page, 'import-dialog-cloud-error');

    cloud.functions['videos:list'] = () => [];
    await dialog.getByRole('button', { name: 'Refresh' }).click();
    await dialog.getByText('No videos in your Vantorix library yet.').waitFor();
    assert.equal(await alert.count(), 0);
    await shoot(page, 'import-dialog-cloud-empty');
    cloud.functions['videos:list'] = () => videos;
    await dialog.getByRole('button', { name: 'Refresh' }).click();
    await dialog.getByRole('listitem').first().waitFor();
  });

  it('imports a video as a new project and opens it in the editor', async () => {
    const dialog = page.getByRole('dialog', { name: 'Import a video' });
    await dialog.getByRole('button', { name: 'Import “Launch walkthrough”' }).click();
    await page.getByText('Imported “Launch walkthrough”').waitFor({ timeout: 120_000 });
    const editor = page.locator('[data-screen="editor"]');
    await editor.waitFor();
    const id = await editor.getAttribute('data-project-id');
    const record = JSON.parse(await readFile(join(opened.app.libraryDir, `${id}.vantorix`, 'project.json'), 'utf8'));
    assert.equal(record.status, 'ready');
    assert.equal(record.title, 'Launch walkthrough');
    assert.equal(record.files.screen, 'screen.mp4');
    assert.equal(record.origin.kind, 'cloud');
    assert.equal(record.origin.videoId, 'video_launch');
    await shoot(page, 'import-dialog-cloud-imported');
  });
});
