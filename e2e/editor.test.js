import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import { openMainPage } from './support/main_page.js';
import { waitFor } from './support/deadline.js';
import { writeRecording } from './support/editor_fixture.js';
import { emitAsWindow, invokeAsWindow, openInEditor } from './support/editor_page.js';
import { shoot as shootPage } from './support/screenshots.js';

const IDS = {
  walkthrough: '5e1d7a0c-0000-4000-8000-0000000000a1',
};

const stored = async (file) => JSON.parse(await readFile(file, 'utf8'));

describe('the video editor', () => {
  let opened;
  let app;
  let page;
  let walkthrough;
  const shoot = (name) => shootPage(page, name);
  const editor = () => page.locator('[data-editor-state="ready"]');
  const revision = async () => Number(await editor().getAttribute('data-edit-revision'));

  before(async () => {
    opened = await openMainPage();
    ({ app, page } = opened);
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.locator('[data-screen="library"]').waitFor();
    walkthrough = await writeRecording(app.libraryDir, IDS.walkthrough);
  });

  after(async () => {
    await opened?.close();
  });

  it('opens a fresh recording with its first edit saved', async () => {
    await openInEditor(page, IDS.walkthrough);
    const project = await waitFor('the first edit to be saved', async () => {
      const record = await stored(walkthrough.file);
      return record.editState !== null ? record : undefined;
    });
    assert.equal(project.editState.version, 3);
    assert.equal(await revision(), project.editRevision);
    await page.locator('[data-layer="screen"]').evaluate((video) => new Promise((done) => (video.readyState >= 2 ? done() : video.addEventListener('loadeddata', done, { once: true }))));
    await shoot('editor-select');
  });
});
