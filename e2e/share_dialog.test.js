import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { probeFile } from './support/ffprobe.js';
import { openPublishedRecording } from './support/published_recording.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';

const PROJECT_ID = '6f1d2c3b-aaaa-4bbb-8ccc-0000000e2e31';
// Above the stand-in's part size of 5 MiB, so the video goes out in two parts.
const PUBLISHED_RATE = ['-b:v', '20M', '-minrate', '20M', '-maxrate', '20M', '-bufsize', '4M', '-x264-params', 'nal-hrd=cbr'];

const readRecord = async (dir) => JSON.parse(await readFile(join(dir, 'project.json'), 'utf8'));

describe('sharing the published video from the editor in Chromium against the headless core', () => {
  let cloud;
  let opened;
  let page;
  let dir;
  let publishedBytes;
  const dialog = () => page.getByRole('dialog', { name: 'Share on Vantorix' });

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    cloud.functions['videoActions:create'] = () => ({ videoId: 'video_shared' });
    cloud.functions['videoShares:setVisibility'] = () => ({ shareToken: 'tok123' });
    opened = await openSignedInMainPage(cloud);
    const { app } = opened;
    page = opened.page;

    ({ dir, publishedBytes } = await openPublishedRecording(app, page, PROJECT_ID, { publishedOptions: PUBLISHED_RATE }));
    assert.ok(publishedBytes.length > 5 * 1024 * 1024, `the published file has ${publishedBytes.length} bytes`);
  });

  after(async () => {
    await opened?.close();
    await cloud?.close();
  });

  it('opens on the published file with the account and the project title', async () => {
    await page.getByRole('button', { name: 'Share', exact: true }).click();
    await dialog().waitFor();
    await dialog().getByText('Published video', { exact: true }).waitFor();
    await dialog().getByText(/^0:03 · \d+\.\d MB · /).waitFor();
    await dialog().getByText('Signed in as ada@example.com').waitFor();
    assert.equal(await dialog().getByLabel('Title').inputValue(), 'Product walkthrough');
    assert.equal(await dialog().getByRole('switch', { name: 'Create a share link' }).getAttribute('aria-checked'), 'true');
    assert.equal(await dialog().getByText('You have edited since publishing', { exact: false }).count(), 0);
    await shoot(page, 'share-dialog-before');
  });

  it('uploads under the new title, shows each stage, and ends on the share link', async () => {
    // The second part of the video waits, so the dialog can be seen halfway.
    let release;
    const held = new Promise((resolve) => (release = resolve));
    const signPart = cloud.functions['multipartUploads:signPart'];
    cloud.functions['multipartUploads:signPart'] = async (args) => {
      if (args.partNumber === 2) await held;
      return signPart(args);
    };
    await dialog().getByLabel('Title').fill('Product walkthrough for the team');
    await dialog().getByRole('button', { name: 'Upload to Vantorix' }).click();
    const percent = Math.round((100 * 5 * 1024 * 1024) / publishedBytes.length);
    await dialog().getByText(`Uploading the published video · ${percent}%`).waitFor({ timeout: 30_000 });
    assert.equal(await dialog().getByRole('progressbar').getAttribute('aria-valuenow'), String(percent));
    // While it runs the dialog stays in front.
    await page.keyboard.press('Escape');
    assert.equal(await dialog().count(), 1);
    assert.equal(await dialog().getByRole('button', { name: 'Close' }).isDisabled(), true);
    await shoot(page, 'share-dialog-uploading');
    release();

    const link = `${cloud.web.url}/v/tok123`;
    await dialog().getByText('This version is on Vantorix').waitFor({ timeout: 60_000 });
    await dialog().getByText('Done', { exact: true }).waitFor();
    assert.equal(await dialog().getByRole('textbox', { name: 'Share link' }).inputValue(), link);
    await dialog().getByRole('button', { name: 'Upload again' }).waitFor();
    await page.getByText('Shared on Vantorix').first().waitFor();
    await shoot(page, 'share-dialog-done');

    const record = await readRecord(dir);
    assert.equal(record.title, 'Product walkthrough for the team');
    assert.equal(record.files.thumbnail, 'thumbnail.jpg');
    assert.deepEqual({ videoId: record.cloud.videoId, shareUrl: record.cloud.shareUrl, server: record.cloud.server, editRevision: record.cloud.editRevision }, {
      videoId: 'video_shared',
      shareUrl: link,
      server: cloud.web.url,
      editRevision: record.published.editRevision,
    });
    const created = cloud.backend
      .to('/api/action')
      .map((request) => JSON.parse(request.body))
      .filter((call) => call.path === 'videoActions:create');
    assert.equal(created.length, 1);
    const { storageId, thumbnailStorageId, ...args } = created[0].args;
    assert.deepEqual(args, { title: 'Product walkthrough for the team', durationMs: 3000, mode: 'screen', mimeType: 'video/mp4', sizeBytes: publishedBytes.length, width: 1280, height: 720 });
    assert.ok(cloud.stored.get(storageId).bytes.equals(publishedBytes), 'the stored video is the published file');
    const thumbnail = cloud.stored.get(thumbnailStorageId);
    assert.equal(thumbnail.contentType, 'image/jpeg');
    assert.ok(thumbnail.bytes.equals(await readFile(join(dir, 'thumbnail.jpg'))), 'the stored thumbnail is the one written beside the project');
    // A frame of the published video, at its full width since that is within 1280 pixels.
    const picture = await probeFile(join(dir, 'thumbnail.jpg'));
    assert.deepEqual(picture.streams.map(({ codec, width, height }) => ({ codec, width, height })), [{ codec: 'mjpeg', width: 1280, height: 720 }]);
    assert.equal(cloud.backend.to('/api/action').filter((request) => JSON.parse(request.body).path === 'videoShares:setVisibility').length, 1);
  });

  it('copies and opens the link, and the web copy unlocks Turn into', async () => {
    const link = `${cloud.web.url}/v/tok123`;
    await dialog().getByRole('button', { name: 'Copy link' }).click();
    await opened.app.hostLine('the link on the clipboard', (line) => line.op === 'clipboard' && line.text === link);
    await page.getByText('Link copied').first().waitFor();
    await dialog().getByRole('button', { name: 'Open on Vantorix' }).click();
    await opened.app.hostLine('the link opened', (line) => line.op === 'open' && line.url === link);
    await dialog().getByRole('button', { name: 'Close' }).first().click();
    await dialog().waitFor({ state: 'detached' });
    await page.getByRole('button', { name: 'Turn into' }).click();
    const menu = page.getByRole('menu', { name: 'Turn into' });
    assert.equal(await menu.getByRole('menuitem', { name: /^Bug report/ }).getAttribute('aria-disabled'), null);
    await page.keyboard.press('Escape');
  });
});
