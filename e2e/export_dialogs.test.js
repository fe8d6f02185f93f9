import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { writeRecording } from './support/editor_fixture.js';
import { openInEditor } from './support/editor_page.js';
import { probeFile } from './support/ffprobe.js';
import { gifTiming } from './support/gif_timing.js';
import { openMainPage } from './support/main_page.js';
import { shoot } from './support/screenshots.js';

const PROJECT_ID = '6f1d2c3b-aaaa-4bbb-8ccc-0000000e2e25';
// 3 s recorded, 1.0 s to 1.5 s cut: 2.5 s kept.
const KEPT_MS = 2500;
const EDIT = { version: 2, trim: { startMs: 0, endMs: 3000 }, cuts: [{ id: 'cut-1', startMs: 1000, endMs: 1500 }] };
const RUN_MS = 300_000;

describe('the GIF and publish dialogs in Chromium against the headless core', () => {
  let opened;
  let page;
  let app;
  let dir;

  before(async () => {
    opened = await openMainPage();
    ({ page, app } = opened);
    await page.setViewportSize({ width: 1280, height: 860 });
    ({ dir } = await writeRecording(app.libraryDir, PROJECT_ID, { seconds: 3, size: '1280x720', editState: EDIT }));
    await openInEditor(page, PROJECT_ID);
  });

  after(async () => {
    await opened?.close();
  });

  it('makes a GIF of a part of the edit with the chosen rate, width and loop', async () => {
    await page.getByRole('button', { name: 'Turn into' }).click();
    await page.getByRole('menuitem', { name: /GIF/ }).click();
    const dialog = page.locator('[data-gif-dialog]');
    await dialog.waitFor();
    await dialog.getByRole('radio', { name: 'Whole video (2.5s)' }).waitFor();
    await dialog.getByRole('radio', { name: 'Part' }).click();
    await dialog.locator('[data-gif-from]').fill('0.5');
    await dialog.locator('[data-gif-to]').fill('9');
    await dialog.getByText('Choose between 0.2 seconds and 5 minutes of the finished video.').waitFor();
    assert.equal(await dialog.locator('[data-gif-start]').isDisabled(), true);
    await dialog.locator('[data-gif-to]').fill('2.0');
    await dialog.getByRole('radio', { name: '10 fps' }).click();
    await dialog.getByRole('radio', { name: '480 px' }).click();
    await dialog.getByRole('radio', { name: 'Times…' }).click();
    await dialog.getByLabel('Play count').waitFor();
    assert.equal(await dialog.locator('[data-gif-footer]').innerText(), '15 frames · up to 480px wide · saved to project folder');
    await shoot(page, 'gif-dialog');

    await dialog.locator('[data-gif-start]').click();
    await dialog.locator('[data-gif-progress]').waitFor();
    await dialog.locator('[data-gif-done]').waitFor({ timeout: RUN_MS });
    await shoot(page, 'gif-dialog-done');
    const exports = join(dir, 'exports');
    assert.deepEqual(await readdir(exports), ['Product-walkthrough-0s-2s.gif']);
    const file = join(exports, 'Product-walkthrough-0s-2s.gif');
    const bytes = await readFile(file);
    assert.match(await dialog.locator('[data-gif-done]').innerText(), new RegExp(`GIF ready \\(${Math.max(1, Math.round(bytes.length / 1024))} KB\\)`));
    // Three plays are two repetitions after the first; 10 fps over 1.5 s of the finished edit.
    const gif = gifTiming(bytes);
    assert.equal(gif.loop, 2);
    // The 15 frames the footer announced, a frame every 100 ms, however long the real-time
    // recording ran on a busy machine (the whole edit would be 2.5 s).
    assert.deepEqual(gif.delays, Array(15).fill(10));
    assert.equal((await probeFile(file)).streams[0].width, 480);
    await dialog.getByRole('button', { name: 'Close', exact: true }).first().click();
    await dialog.waitFor({ state: 'detached' });
  });

  it('publishes the edit: published.mp4 of the kept length and its record', async () => {
    // The editor itself, whatever the case before left open over it.
    await openInEditor(page, PROJECT_ID);
    const button = page.locator('[data-publish-button]');
    assert.equal(await button.innerText(), 'Publish latest');
    await button.click();
    const dialog = page.locator('[data-publish-dialog]');
    await dialog.waitFor();
    await shoot(page, 'publish-dialog');
    await dialog.locator('[data-publish-start]').click();
    await dialog.locator('[data-step-state="running"]').first().waitFor();
    await dialog.locator('[data-publish-done]').waitFor({ timeout: RUN_MS });
    await shoot(page, 'publish-dialog-done');

    const record = JSON.parse(await readFile(join(dir, 'project.json'), 'utf8'));
    assert.equal(record.publishStatus, 'ready');
    assert.equal(record.publishingRevision ?? null, null);
    assert.equal(record.published.file, 'published.mp4');
    assert.equal(record.published.mimeType, 'video/mp4');
    assert.equal(record.published.editRevision, record.editRevision);
    assert.deepEqual(record.published.audioRanges, [
      { startMs: 0, endMs: 1000 },
      { startMs: 1500, endMs: 3000 },
    ]);
    const published = await probeFile(join(dir, 'published.mp4'));
    assert.ok(Math.abs(published.durationMs - KEPT_MS) <= 40, `published duration ${published.durationMs}`);
    assert.ok(Math.abs(record.published.durationMs - KEPT_MS) <= 40);
    assert.equal(record.published.sizeBytes, published.sizeBytes);

    await dialog.getByRole('button', { name: 'Done' }).click();
    await page.locator('[data-publish-button]').filter({ hasText: 'Update published video' }).waitFor();
  });
});
