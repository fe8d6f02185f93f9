import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { openPublishedRecording } from './support/published_recording.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';

const PROJECT_ID = '6f1d2c3b-aaaa-4bbb-8ccc-0000000e2e32';
const VIDEO_ID = 'video_downloaded';

const readRecord = async (dir) => JSON.parse(await readFile(join(dir, 'project.json'), 'utf8'));

describe('updating the web video a project was downloaded from, from the editor in Chromium against the headless core', () => {
  let cloud;
  let opened;
  let page;
  let dir;
  let publishedBytes;
  // The web video's revision as the stand-in backend holds it; the project last saw revision 2.
  let webRevision = 2;
  const dialog = () => page.getByRole('dialog', { name: 'Update on Vantorix' });
  const applied = () =>
    cloud.backend
      .to('/api/action')
      .map((request) => JSON.parse(request.body))
      .filter((call) => call.path === 'desktopSync:apply')
      .map((call) => call.args);

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    cloud.functions['desktopSync:status'] = () => ({ editRevision: webRevision, canUpdate: true });
    cloud.functions['desktopSync:apply'] = () => ({ editRevision: ++webRevision });
    opened = await openSignedInMainPage(cloud);
    const { app } = opened;
    page = opened.page;

    // A recording downloaded from the web video and edited here.
    ({ dir, publishedBytes } = await openPublishedRecording(app, page, PROJECT_ID, {
      patch: (record) => {
        record.origin = { kind: 'cloud', name: 'Product walkthrough', videoId: VIDEO_ID, server: cloud.web.url, webRevision: 2, syncedRevision: 0, syncedAt: record.createdAt };
      },
    }));
  });

  after(async () => {
    await opened?.close();
    await cloud?.close();
  });

  it('offers the update beside Share, with the sign of changes the web video lacks', async () => {
    const button = page.getByRole('button', { name: /^Update on Vantorix/ });
    await button.getByRole('img', { name: 'Changes not synced' }).waitFor();
    // The toolbar's order: the project folder, the update, then Share.
    const order = await page
      .locator('[aria-label="Show project folder"], [data-update-button], [data-share-button]')
      .evaluateAll((nodes) => nodes.map((node) => (node.hasAttribute('data-update-button') ? 'update' : node.hasAttribute('data-share-button') ? 'share' : 'folder')));
    assert.deepEqual(order, ['folder', 'update', 'share']);
    await button.hover();
    await page.getByRole('tooltip').getByText("This recording has changes Vantorix doesn't have").first().waitFor();
    await shoot(page, 'update-button-tip');

    await button.click();
    await dialog().waitFor();
    await dialog().getByText('Saves this edit as the next version of the video you downloaded. Its share link, comments and views stay.').waitFor();
    await dialog().getByText("This recording has changes Vantorix doesn't have yet.").waitFor();
    assert.equal(await dialog().getByRole('button', { name: 'Update on Vantorix' }).isEnabled(), true);
    await shoot(page, 'update-dialog-ready');
  });

  it('sends the edit to the same web video, showing each stage, and records the new web revision', async () => {
    // The backend holds its answer, so the dialog can be seen while the video is updated.
    let release;
    const held = new Promise((resolve) => (release = resolve));
    const apply = cloud.functions['desktopSync:apply'];
    cloud.functions['desktopSync:apply'] = async (args) => {
      await held;
      return apply(args);
    };
    await dialog().getByRole('button', { name: 'Update on Vantorix' }).click();
    await dialog().getByText('Updating the video on Vantorix').waitFor({ timeout: 30_000 });
    await page.keyboard.press('Escape');
    assert.equal(await dialog().count(), 1);
    assert.equal(await dialog().getByRole('button', { name: 'Close' }).isDisabled(), true);
    await shoot(page, 'update-dialog-busy');
    release();
    cloud.functions['desktopSync:apply'] = apply;

    await dialog().getByText('Vantorix has your latest edit.').waitFor({ timeout: 60_000 });
    await page.getByText('Updated on Vantorix').first().waitFor();
    await shoot(page, 'update-dialog-done');

    const [sent] = applied();
    const { storageId, editState, zoomEffects, ...args } = sent;
    assert.deepEqual(args, { videoId: VIDEO_ID, kind: 'edits', expectedRevision: 2, overwrite: false, mimeType: 'video/mp4', durationMs: 3000 });
    assert.ok(cloud.stored.get(storageId).bytes.equals(publishedBytes), 'the stored video is the published file');
    const record = await readRecord(dir);
    assert.deepEqual(editState, record.editState);
    assert.deepEqual(zoomEffects, record.zoomEffects);
    assert.equal(record.origin.webRevision, 3);
    assert.equal(record.origin.syncedRevision, record.editRevision);
    // No thumbnail is made for a video that keeps its own.
    assert.equal(record.files.thumbnail, null);

    await dialog().getByRole('button', { name: 'Open on Vantorix' }).click();
    await opened.app.hostLine('the web video opened', (line) => line.op === 'open' && line.url === `${cloud.web.url}/videos/${VIDEO_ID}`);
    await dialog().getByRole('button', { name: 'Done' }).click();
    await dialog().waitFor({ state: 'detached' });
    assert.equal(await page.getByRole('img', { name: 'Changes not synced' }).count(), 0);
  });

  it('stops at an edit made on the web, and overwrites it when told to', async () => {
    // Someone edits the video on the web meanwhile.
    webRevision = 7;
    await page.getByRole('button', { name: /^Update on Vantorix/ }).click();
    await dialog().getByText('Vantorix already has this version. Updating sends it again.').waitFor();
    await dialog().getByRole('button', { name: 'Update on Vantorix' }).click();
    await dialog().getByText('This video was edited on Vantorix after you downloaded it. Choose what to keep.').waitFor({ timeout: 30_000 });
    assert.equal(applied().length, 1);
    await dialog().getByRole('button', { name: 'Save as a new video' }).waitFor();
    await shoot(page, 'update-dialog-conflict');

    await dialog().getByRole('button', { name: 'See the web version' }).click();
    await opened.app.hostLine('the web version opened', (line) => line.op === 'open' && line.url === `${cloud.web.url}/videos/${VIDEO_ID}`);

    await dialog().getByRole('button', { name: 'Overwrite the web version' }).click();
    await dialog().getByText('Vantorix has your latest edit.').waitFor({ timeout: 60_000 });
    const last = applied().at(-1);
    assert.equal(applied().length, 2);
    assert.equal(last.overwrite, true);
    assert.equal(last.expectedRevision, 3);
    assert.equal((await readRecord(dir)).origin.webRevision, 8);
  });
});
