import assert from 'node:assert/strict';
import { mkdir, readdir, readFile, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { writeRecording } from './support/editor_fixture.js';
import { openInEditor } from './support/editor_page.js';
import { probeFile } from './support/ffprobe.js';
import { gifTiming } from './support/gif_timing.js';
import { openMainPage } from './support/main_page.js';
import { shoot } from './support/screenshots.js';

const PROJECT_ID = '6f1d2c3b-aaaa-4bbb-8ccc-0000000e2e24';
// 3 s recorded, 1.0 s to 1.5 s cut: 2.5 s kept.
const KEPT_MS = 2500;
const EDIT = { version: 2, trim: { startMs: 0, endMs: 3000 }, cuts: [{ id: 'cut-1', startMs: 1000, endMs: 1500 }] };
const RUN_MS = 600_000;

async function openExportView(page) {
  await page.getByRole('button', { name: 'Export', exact: true }).click();
  await page.getByRole('menuitem', { name: /Formats…/ }).click();
  await page.locator('[data-export-page]').waitFor();
}

async function waitForRun(page) {
  await page.locator('[data-export-progress]').waitFor();
  await page.waitForFunction(() => document.querySelectorAll('[data-export-item][data-state="queued"], [data-export-item][data-state="running"]').length === 0, null, { timeout: RUN_MS });
}

describe('the export page in Chromium against the headless core', () => {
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
    await openExportView(page);
  });

  after(async () => {
    await opened?.close();
  });

  it('exports MP4, WebM and GIF of a cut edit into the exports folder', async () => {
    await page.locator('[data-format="webm"]').click();
    await page.locator('[data-format="gif"]').click();
    await page.locator('[data-estimate]').filter({ hasText: 'About' }).waitFor();
    await shoot(page, 'export-page');
    await page.locator('[data-export-start]').click();
    await page.locator('[data-export-item][data-state="running"]').first().waitFor();
    await shoot(page, 'export-progress');
    await waitForRun(page);
    await shoot(page, 'export-progress-done');
    const states = await page.locator('[data-export-item]').evaluateAll((items) => items.map((item) => [item.dataset.exportItem, item.dataset.state]));
    assert.deepEqual(states, [
      ['original:mp4', 'done'],
      ['original:webm', 'done'],
      ['original:gif', 'done'],
    ]);
    const exports = join(dir, 'exports');
    assert.deepEqual((await readdir(exports)).sort(), ['Product-walkthrough-edited.gif', 'Product-walkthrough-edited.mp4', 'Product-walkthrough-edited.webm']);

    const mp4 = await probeFile(join(exports, 'Product-walkthrough-edited.mp4'));
    assert.deepEqual(mp4.streams.map((stream) => `${stream.type}:${stream.codec}`), ['video:h264', 'audio:opus']);
    assert.ok(Math.abs(mp4.durationMs - KEPT_MS) <= 40, `MP4 duration ${mp4.durationMs}`);
    const fps = Math.round(mp4.frames.length / (KEPT_MS / 1000));
    assert.equal(mp4.frames.length, Math.round((KEPT_MS * fps) / 1000));
    // Key frames every two seconds and where the second kept range begins (1 s in).
    assert.deepEqual(mp4.frames.flatMap((frame, index) => (frame.key ? [index] : [])), [0, fps, 2 * fps]);

    const webm = await probeFile(join(exports, 'Product-walkthrough-edited.webm'));
    assert.deepEqual(webm.streams.map((stream) => `${stream.type}:${stream.codec}`), ['video:vp9', 'audio:opus']);
    assert.ok(Math.abs(webm.durationMs - KEPT_MS) <= 40, `WebM duration ${webm.durationMs}`);

    // The GIF: 15 fps by default over the kept length, delays summing to it, looping forever.
    const gif = gifTiming(await readFile(join(exports, 'Product-walkthrough-edited.gif')));
    assert.equal(gif.loop, 0);
    const gifProbe = await probeFile(join(exports, 'Product-walkthrough-edited.gif'));
    assert.equal(gifProbe.streams[0].width, 800);
    // Exactly the kept length, however long the real-time recording ran on a busy machine.
    assert.equal(gif.delays.reduce((sum, delay) => sum + delay, 0) * 10, KEPT_MS);
    assert.equal(gif.delays.length, Math.ceil(KEPT_MS / (1000 / 15) - 0.000001));

    // Bytes on disk are the bytes shown.
    for (const name of ['mp4', 'webm']) {
      const size = (await stat(join(exports, `Product-walkthrough-edited.${name}`))).size;
      const shown = await page.locator(`[data-export-item="original:${name}"]`).innerText();
      const kb = Math.round(size / 1000);
      assert.ok(shown.includes(size < 1_000_000 ? `${Math.max(1, kb)} KB` : `${(size / 1e6).toFixed(1)} MB`), `${shown} vs ${size} bytes`);
    }
    await page.getByRole('button', { name: 'Done' }).click();
  });

  it('saves into a chosen folder, and a cancelled job leaves no file there', async () => {
    const folder = join(app.home, 'Chosen exports');
    await mkdir(folder, { recursive: true });
    await page.locator('[data-format="webm"]').click();
    await page.locator('[data-format="gif"]').click();
    await app.control('dialog-answer', { paths: [folder] });
    await page.getByRole('button', { name: /Choose folder…/ }).click();
    await page.getByText(folder).waitFor();
    await page.locator('[data-export-start]').click();
    await waitForRun(page);
    assert.deepEqual(await readdir(folder), ['Product-walkthrough-edited.mp4']);
    assert.ok(Math.abs((await probeFile(join(folder, 'Product-walkthrough-edited.mp4'))).durationMs - KEPT_MS) <= 40);
    await page.getByRole('button', { name: 'Done' }).click();

    await page.locator('[data-format="webm"]').click();
    await page.locator('[data-format="mp4"]').click();
    await page.locator('[data-export-start]').click();
    await page.locator('[data-export-item="original:webm"][data-state="running"]').waitFor();
    await page.locator('[data-export-item="original:webm"]').getByRole('button', { name: 'Cancel' }).click();
    await waitForRun(page);
    assert.equal(await page.locator('[data-export-item="original:webm"]').getAttribute('data-state'), 'canceled');
    assert.deepEqual(await readdir(folder), ['Product-walkthrough-edited.mp4']);
    await page.getByRole('button', { name: 'Done' }).click();
  });

  it('asks before the main window closes mid-export, and keeps exporting', async () => {
    // WebM alone is still chosen from the run before.
    await page.locator('[data-export-start]').click();
    await page.locator('[data-export-item][data-state="running"]').waitFor();
    await app.control('close-window', { label: 'main' });
    await page.getByText('Close the window and stop the export?').waitFor();
    await page.getByText('Files that are still rendering or waiting will not be made. Finished files are kept.').waitFor();
    await page.getByRole('button', { name: 'Keep exporting' }).click();
    await waitForRun(page);
    assert.equal(await page.locator('[data-export-item="original:webm"]').getAttribute('data-state'), 'done');
  });
});
