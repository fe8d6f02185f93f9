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

  it('puts the video at the time under the pointer while dragging on the ruler', async () => {
    const ruler = await page.locator('[data-ruler]').boundingBox();
    const y = ruler.y + ruler.height / 2;
    await page.mouse.move(ruler.x + ruler.width * 0.2, y);
    await page.mouse.down();
    await page.mouse.move(ruler.x + ruler.width * 0.5, y, { steps: 5 });
    await page.mouse.move(ruler.x + ruler.width * 0.75, y, { steps: 5 });
    await page.mouse.up();
    const time = await page.locator('[data-layer="screen"]').evaluate(
      (video) => new Promise((done) => (video.seeking ? video.addEventListener('seeked', () => done(video.currentTime), { once: true }) : done(video.currentTime))),
    );
    assert.ok(Math.abs(time - 4.5) < 0.05, `the video is at ${time} s`);
  });

  it('plays with Space and skips a cut dragged out on the Cuts row within one frame', async () => {
    const cuts = page.getByRole('group', { name: 'Drag to add a cut, or click to seek' });
    const box = await cuts.boundingBox();
    const y = box.y + box.height / 2;
    await page.mouse.move(box.x + box.width * (1.5 / 6), y);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width * (2.5 / 6), y, { steps: 8 });
    await page.mouse.up();
    await page.locator('[data-item^="cut:"]').waitFor();
    const record = await waitFor('the cut to be saved', async () => {
      const project = await stored(walkthrough.file);
      return project.editState.cuts?.[0];
    });
    // Start a second before the cut and play across it, noting every presented frame.
    const ruler = await page.locator('[data-ruler]').boundingBox();
    await page.mouse.click(ruler.x + ruler.width * ((record.startMs - 1000) / 6000), ruler.y + ruler.height / 2);
    await page.locator('[data-layer="screen"]').evaluate((video) => {
      window.__frames = [];
      const note = (_now, frame) => {
        window.__frames.push(frame.mediaTime * 1000);
        video.requestVideoFrameCallback(note);
      };
      video.requestVideoFrameCallback(note);
    });
    await page.locator('body').click({ position: { x: 700, y: 560 } });
    await page.keyboard.press('Space');
    await page.waitForFunction((end) => (window.__frames ?? []).some((t) => t > end + 300), record.endMs, { timeout: 20_000 });
    await page.keyboard.press('Space');
    const frames = await page.evaluate(() => window.__frames);
    const inside = frames.filter((t) => t > record.startMs + 1 && t < record.endMs - 1);
    assert.ok(inside.length <= 1, `${inside.length} frames inside the cut: ${inside.join(', ')}`);
    assert.ok(frames.some((t) => t < record.startMs), 'frames before the cut');
  });

  it('stores the trim dragged with the end handle', async () => {
    const before = await revision();
    const handle = await page.locator('[data-trim-handle="end"]').boundingBox();
    const lane = await page.locator('[data-trim-lane]').boundingBox();
    const y = handle.y + handle.height / 2;
    await page.mouse.move(handle.x + handle.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(handle.x + handle.width / 2 - lane.width * 0.25, y, { steps: 6 });
    await page.mouse.up();
    const project = await waitFor('the trim to be saved', async () => {
      const record = await stored(walkthrough.file);
      return record.editRevision > before ? record : undefined;
    });
    const trim = project.editState.tracks.find((track) => track.id === 'video')?.trim ?? project.editState.trim;
    assert.ok(trim.endMs > 4200 && trim.endMs < 4800, `the trim ends at ${trim.endMs}`);
    await page.locator('[data-save-state="saved"]').waitFor();
    assert.equal(await revision(), project.editRevision);
  });

  it('adds items from Insert onto overlay lanes and lists the shortcuts', async () => {
    await page.locator('[data-insert-tile="text"]').click();
    await page.locator('[data-insert-tile="objects"]').click();
    await page.locator('[data-insert-tile="keys"]').click();
    await page.getByRole('button', { name: 'Overlay track', exact: true }).click();
    await page.locator('[data-overlay-lane="text"] [data-item^="text:"]').waitFor();
    await page.locator('[data-overlay-lane="objects"] [data-item^="object:"]').waitFor();
    await page.locator('[data-timeline] .overflow-y-auto').evaluate((element) => element.scrollTo(0, element.scrollHeight));
    await shoot('editor-overlay-lanes');
    await page.locator('[data-tool="select"]').click();
    await page.keyboard.press('Shift+Slash');
    await page.getByRole('dialog', { name: 'Keyboard shortcuts' }).waitFor();
    await shoot('editor-shortcuts');
    await page.keyboard.press('Escape');
  });

  it('adds a title card in its theme from the templates panel, saved and there again after a reload', async () => {
    const before = await revision();
    await page.locator('[data-tool="text"]').click();
    await page.getByRole('button', { name: 'Midnight theme' }).click();
    await page.locator('[data-add-title]').click();
    const title = await waitFor('the title to be saved', async () => {
      const project = await stored(walkthrough.file);
      const texts = project.editState.tracks.filter((track) => track.type === 'overlay').flatMap((track) => track.items ?? []);
      const card = texts.find((item) => item.kind === 'text' && item.template?.theme === 'midnight');
      return card !== undefined && project.editRevision > before ? { card, project } : undefined;
    });
    assert.equal(title.card.template.layout, 'card');
    assert.equal(title.card.text, 'Product walkthrough');
    await page.locator('[data-save-state="saved"]').waitFor();
    assert.equal(await revision(), title.project.editRevision);
    await page.waitForFunction(() => Number(document.querySelector('[data-compositor-canvas="titles"]')?.dataset.draws ?? 0) > 0);
    await shoot('editor-title');

    await page.reload();
    await page.locator('[data-screen="library"]').waitFor();
    await openInEditor(page, IDS.walkthrough);
    await page.locator(`[data-item="text:${title.card.id}"]`).waitFor();
    assert.equal(await revision(), title.project.editRevision);
  });
});
