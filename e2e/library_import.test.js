import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { waitFor } from './support/deadline.js';
import { makeVideo } from './support/media.js';
import { shoot as shootPage } from './support/screenshots.js';

describe('importing a video', () => {
  let app;
  let browser;
  let page;
  const shoot = (name) => shootPage(page, name);

  before(async () => {
    app = await startApplication();
    browser = await startBrowser();
    page = await browser.context.newPage();
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.goto(app.mainUrl);
    await page.getByText('Nothing here yet').waitFor();
  });

  after(async () => {
    await browser?.close();
    await app?.stop();
  });

  it('imports a ProRes master chosen in the open panel as H.264 that Chromium plays', async () => {
    const master = join(app.home, 'Product demo.mov');
    await makeVideo(master, { size: '640x360', seconds: 2, codec: ['-c:v', 'prores_ks'], extra: [] });
    await page.getByRole('button', { name: 'More library actions' }).click();
    await page.getByRole('menuitem', { name: 'Import a video…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Import a video' });
    await dialog.getByRole('button', { name: 'Choose…' }).first().click();
    const panel = await app.hostLine('the open panel', (line) => line.op === 'dialog' && line.kind === 'open');
    assert.deepEqual(panel.filters, [{ title: 'Video', extensions: ['mp4', 'mov', 'm4v', 'webm'] }]);
    assert.equal(panel.title, 'Choose a video to import');
    await app.control('dialog-answer', { paths: [master] });
    await dialog.getByText('Product demo.mov').waitFor();
    assert.equal(await dialog.getByLabel('Title').inputValue(), 'Product demo');
    await shoot('import-dialog-chosen');
    await dialog.getByRole('button', { name: 'Import', exact: true }).click();
    await page.getByText('Imported “Product demo”').waitFor({ timeout: 120_000 });
    await page.locator('[data-screen="editor"]').waitFor();

    const id = await page.locator('[data-screen="editor"]').getAttribute('data-project-id');
    const record = JSON.parse(await readFile(join(app.libraryDir, `${id}.vantorix`, 'project.json'), 'utf8'));
    assert.equal(record.status, 'ready');
    assert.equal(record.files.screen, 'screen.mov');
    assert.equal(record.origin.name, 'Product demo.mov');
    assert.equal(record.width, 640);
    // The converted file plays in Chromium: the card shows its picture.
    await page.goto(app.mainUrl);
    const card = page.locator(`[data-library-item="video:${id}"]`);
    await card.waitFor();
    await waitFor('the card to show the converted video', () =>
      card.locator('video').evaluate((video) => (video.readyState >= 2 && video.videoWidth === 640 ? true : undefined)),
    );
    await shoot('library-imported');
  });
  it('imports a screen and a camera recording dropped on the window from a file manager', async () => {
    const screenFile = join(app.home, 'Launch talk.mp4');
    const cameraFile = join(app.home, 'Launch talk camera.mp4');
    await makeVideo(screenFile, { size: '640x360', seconds: 2 });
    await makeVideo(cameraFile, { size: '320x240', seconds: 2 });
    const drop = async (type, paths) => assert.equal((await app.control('file-drop', { label: 'main', type, paths })).status, 204);

    await drop('enter', []);
    const overlay = page.getByRole('status').filter({ hasText: 'Drop' });
    await overlay.waitFor();
    await shoot('library-drop-overlay');
    await drop('leave', []);
    await overlay.waitFor({ state: 'detached' });

    await drop('drop', [join(app.home, 'notes.txt')]);
    await page.getByText('Drop an MP4, MOV or WebM video to import it.').waitFor();

    // The camera's file first, as a file manager may order them: the names tell the layers apart.
    await drop('enter', []);
    await drop('drop', [cameraFile, screenFile]);
    const dialog = page.getByRole('dialog', { name: 'Import a video' });
    await dialog.getByText('Launch talk.mp4').waitFor();
    await dialog.getByText('Launch talk camera.mp4').waitFor();
    await dialog.getByRole('button', { name: 'Import', exact: true }).click();
    await page.getByText('Imported “Launch talk”').waitFor({ timeout: 120_000 });
    const id = await page.locator('[data-screen="editor"]').getAttribute('data-project-id');
    const record = JSON.parse(await readFile(join(app.libraryDir, `${id}.vantorix`, 'project.json'), 'utf8'));
    assert.equal(record.origin.name, 'Launch talk.mp4');
    assert.equal(typeof record.files.camera, 'string');
  });
});
