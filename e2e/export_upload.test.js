import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { writeRecording } from './support/editor_fixture.js';
import { openInEditor } from './support/editor_page.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';

const PROJECT_ID = '6f1d2c3b-aaaa-4bbb-8ccc-0000000e2e25';
const RUN_MS = 600_000;

describe('uploading an export to the cloud library in Chromium against the headless core', () => {
  let cloud;
  let opened;
  let page;
  let dir;

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    cloud.functions['videoActions:create'] = () => ({ videoId: 'video_vertical' });
    opened = await openSignedInMainPage(cloud);
    const { app } = opened;
    page = opened.page;

    // A recording already shared to this site, so its formats are tied to that video.
    ({ dir } = await writeRecording(app.libraryDir, PROJECT_ID, { seconds: 2, size: '1280x720' }));
    const record = JSON.parse(await readFile(join(dir, 'project.json'), 'utf8'));
    record.cloud = { videoId: 'video_shared', shareUrl: `${cloud.web.url}/s/abc`, server: cloud.web.url, editRevision: 0, uploadedAt: Date.now() };
    await writeFile(join(dir, 'project.json'), JSON.stringify(record, null, 2));
    await page.reload();
    await openInEditor(page, PROJECT_ID);
    await page.getByRole('button', { name: 'Export', exact: true }).click();
    await page.getByRole('menuitem', { name: /Formats…/ }).click();
    await page.locator('[data-export-page]').waitFor();
  });

  after(async () => {
    await opened?.close();
    await cloud?.close();
  });

  it('stores the vertical format and creates a video of its own, linked to the shared recording', async () => {
    await page.getByRole('checkbox', { name: /Vertical 9:16/ }).click();
    await page.getByRole('checkbox', { name: /Also upload to vantorix library/ }).click();
    await page.getByText('Each format becomes its own video, linked to the shared recording.', { exact: false }).waitFor();
    await shoot(page, 'export-upload-choices');
    await page.locator('[data-export-start]').click();
    await page.locator('[data-export-progress]').waitFor();
    await page.waitForFunction(() => document.querySelectorAll('[data-export-item][data-state="queued"], [data-export-item][data-state="running"]').length === 0, null, { timeout: RUN_MS });
    const states = await page.locator('[data-export-item]').evaluateAll((items) => items.map((item) => [item.dataset.exportItem, item.dataset.state]));
    assert.deepEqual(states, [
      ['original:mp4', 'done'],
      ['vertical:mp4', 'done'],
    ]);
    await shoot(page, 'export-upload-done');

    const created = cloud.backend
      .to('/api/action')
      .map((request) => JSON.parse(request.body))
      .filter((call) => call.path === 'videoActions:create');
    assert.equal(created.length, 1, 'only the platform shape is uploaded');
    const { storageId, sizeBytes, durationMs, ...args } = created[0].args;
    assert.deepEqual(args, {
      title: 'Product walkthrough · Vertical 9:16',
      mode: 'screen',
      mimeType: 'video/mp4',
      derivedFromVideoId: 'video_shared',
      derivedAspect: '9:16',
    });
    assert.ok(Math.abs(durationMs - 2000) <= 100, `duration ${durationMs}`);
    // The stored bytes are the file saved in the project's exports folder.
    const stored = cloud.stored.get(storageId);
    const saved = await readFile(join(dir, 'exports', stored.fileName));
    assert.match(stored.fileName, /9x16\.mp4$/);
    assert.equal(stored.contentType, 'video/mp4');
    assert.equal(sizeBytes, saved.length);
    assert.ok(stored.bytes.equals(saved), 'the stored bytes are the saved export');
    // No public link was asked for: the format's link is its page in the library.
    assert.equal(cloud.backend.to('/api/action').filter((request) => JSON.parse(request.body).path === 'videoShares:setVisibility').length, 0);
    await page.locator('[data-export-item="vertical:mp4"]').getByRole('button', { name: 'Open' }).click();
    await opened.app.hostLine('the format\'s page opened', (line) => line.op === 'open' && line.url === `${cloud.web.url}/videos/video_vertical`);
    assert.equal(await page.locator('[data-export-item="original:mp4"]').getByRole('button', { name: 'Open' }).count(), 0);
    await page.locator('[data-export-item="vertical:mp4"]').getByRole('button', { name: 'Show in folder' }).click();
    const savedPath = join(dir, 'exports', stored.fileName);
    await opened.app.hostLine('the saved format shown in its folder', (line) => line.op === 'reveal' && line.paths.includes(savedPath));
  });
});
