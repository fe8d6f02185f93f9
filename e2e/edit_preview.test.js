import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './support/deadline.js';
import { writeRecording } from './support/editor_fixture.js';
import { dragAlongRow, invokeAsWindow, openInEditor } from './support/editor_page.js';
import { openMainPage } from './support/main_page.js';
import { shoot as shootPage } from './support/screenshots.js';

const IDS = { walkthrough: '5e1d7a0c-0000-4000-8000-0000000000b1', withCamera: '5e1d7a0c-0000-4000-8000-0000000000b2', texted: '5e1d7a0c-0000-4000-8000-0000000000b3' };
const EDIT_MODEL = '/assets/edit_model.js';
// A 1 × 1 PNG and the first bytes of a GIF.
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64');
const GIF = Buffer.from('GIF89a\x01\x00\x01\x00\x00\x00\x00;', 'latin1');

describe('the editor preview: placing things on it and hearing the audio tracks', () => {
  let opened;
  let app;
  let page;
  let walkthrough;
  const shoot = (name) => shootPage(page, name);
  const preview = () => page.locator('[data-preview-frame]');
  // The stored edit as the editor works on it.
  const working = async (file, separate = false) => {
    const project = JSON.parse(await readFile(file, 'utf8'));
    const state = await page.evaluate(async ({ model, state, separate }) => (await import(model)).normalize_edit_state(state, 6000, separate), { model: EDIT_MODEL, state: project.editState, separate });
    return { project, state };
  };
  const clickPreviewAt = async (x, y) => {
    const box = await preview().boundingBox();
    await page.mouse.click(box.x + box.width * x, box.y + box.height * y);
  };
  const close = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 0.02, `${what}: ${actual}, not about ${expected}`);

  before(async () => {
    opened = await openMainPage();
    ({ app, page } = opened);
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.locator('[data-screen="library"]').waitFor();
    walkthrough = await writeRecording(app.libraryDir, IDS.walkthrough);
    await openInEditor(page, IDS.walkthrough);
    await page.locator('[data-save-state="saved"]').waitFor();
  });

  after(async () => {
    await opened?.close();
  });

  it('makes a zoom where the preview is clicked, changes its focus, and Esc leaves it alone', async () => {
    await page.locator('[data-tool="zoom"]').click();
    await page.getByRole('button', { name: /^Add zoom at/ }).click();
    await page.getByText('Choose the zoom focus').waitFor();
    await page.locator('[data-placement="zoom-focus"]').getByText('Click the point to zoom into').waitFor();
    await shoot('editor-zoom-focus');
    await clickPreviewAt(0.25, 0.75);
    const zoom = await waitFor('the zoom to be saved', async () => JSON.parse(await readFile(walkthrough.file, 'utf8')).zoomEffects?.[0]);
    close(zoom.x, 0.25, 'focus x');
    close(zoom.y, 0.75, 'focus y');
    await page.getByText(/focus 25%, 75%/).waitFor();

    await page.getByRole('button', { name: 'Change focus' }).click();
    await page.getByText('Choose a new focus point').waitFor();
    await page.keyboard.press('Escape');
    await page.locator('[data-placement]').waitFor({ state: 'detached' });
    await page.locator('[data-tool="zoom"]').click();
    await page.locator('[data-item^="zoom:"]').click();
    await page.getByRole('button', { name: 'Change focus' }).click();
    await clickPreviewAt(0.6, 0.4);
    await waitFor('the new focus to be saved', async () => {
      const [moved] = JSON.parse(await readFile(walkthrough.file, 'utf8')).zoomEffects;
      return Math.abs(moved.x - 0.6) < 0.02 && Math.abs(moved.y - 0.4) < 0.02 ? moved : undefined;
    });
    assert.equal(JSON.parse(await readFile(walkthrough.file, 'utf8')).zoomEffects.length, 1);
  });

  it('waits for the focus of a zoom dragged out on the timeline', async () => {
    await dragAlongRow(page, page.getByRole('group', { name: 'Drag to add a zoom, or click to seek' }), 3.5 / 6, 4.5 / 6);
    await page.getByText('Click the video where the zoom should point').waitFor();
    await page.locator('[data-placement="zoom-focus"]').waitFor();
    await clickPreviewAt(0.8, 0.2);
    // The zoom is made, and may be saved, with the middle as its focus before the click places it:
    // what counts is the save that follows the click.
    await page.locator('[data-placement]').waitFor({ state: 'detached' });
    const dragged = await waitFor('the dragged zoom to be saved with its focus placed', async () => {
      const zoom = JSON.parse(await readFile(walkthrough.file, 'utf8')).zoomEffects?.find((effect) => effect.startMs > 3000);
      return zoom !== undefined && (zoom.x !== 0.5 || zoom.y !== 0.5) ? zoom : undefined;
    });
    close(dragged.x, 0.8, 'focus x');
    close(dragged.y, 0.2, 'focus y');
  });

  it('puts a click from Insert where the preview is clicked', async () => {
    await page.locator('[data-insert-tile="clicks"]').click();
    await page.getByText('Click the video where the click happens').waitFor();
    await page.locator('[data-placement="click-position"]').getByText('Click where the pointer pulse should appear').waitFor();
    await clickPreviewAt(0.7, 0.3);
    const { state } = await waitFor('the click to be saved', async () => {
      const edit = await working(walkthrough.file);
      return edit.state.interactions.clicks.length === 1 ? edit : undefined;
    });
    const [click] = state.interactions.clicks;
    close(click.x, 0.7, 'click x');
    close(click.y, 0.3, 'click y');
  });

  it('colours the selected click and places every key badge at the top', async () => {
    await page.locator('[data-tool="interactions"]').click();
    await page.locator('[data-item^="click:"]').click();
    const panel = page.locator('[data-panel="Clicks & keys"]');
    await panel.getByRole('button', { name: '#22c55e' }).click();
    await panel.getByRole('button', { name: 'Add keys' }).click();
    await panel.getByRole('button', { name: 'Add keys' }).click();
    await panel.getByRole('radio', { name: 'Top' }).click();
    await panel.getByRole('button', { name: 'Place all 2 key badges' }).click();
    const { state } = await waitFor('the badges and the colour to be saved', async () => {
      const edit = await working(walkthrough.file);
      const { clicks, keys } = edit.state.interactions;
      return keys.length === 2 && keys.every((key) => key.y === 0.12) && clicks[0]?.color === '#22c55e' ? edit : undefined;
    });
    assert.deepEqual(state.interactions.keys.map((key) => key.x), [0.5, 0.5]);
    await shoot('editor-clicks-keys');
    await panel.getByRole('button', { name: 'Remove all key badges' }).click();
    await waitFor('the badges to be removed', async () => ((await working(walkthrough.file)).state.interactions.keys.length === 0 ? true : undefined));
  });

  it('drags a box in the preview with the objects tool, and drops a text tile where it lands', async () => {
    await page.locator('[data-tool="objects"]').click();
    await page.getByRole('button', { name: 'Box' }).click();
    const target = page.locator('[data-target^="object:"]');
    await target.waitFor();
    const frame = await preview().boundingBox();
    const box = await target.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 + frame.width * 0.2, box.y + box.height / 2 - frame.height * 0.1, { steps: 10 });
    await page.mouse.up();
    const { state } = await waitFor('the moved box to be saved', async () => {
      const edit = await working(walkthrough.file);
      return edit.state.objects[0]?.x > 0.6 ? edit : undefined;
    });
    close(state.objects[0].x, 0.7, 'box x');
    close(state.objects[0].y, 0.4, 'box y');
    assert.equal(await target.getAttribute('aria-pressed'), 'true');
    await shoot('editor-object-drag');

    await page.locator('[data-insert-tile="text"]').dragTo(preview(), { targetPosition: { x: frame.width * 0.3, y: frame.height * 0.35 } });
    const dropped = await waitFor('the dropped text to be saved', async () => (await working(walkthrough.file)).state.textOverlays[0]);
    close(dropped.x, 0.3, 'text x');
    close(dropped.y, 0.35, 'text y');
    // A press on the text in the picture selects it again, with its panel.
    await page.keyboard.press('Escape');
    await page.locator(`[data-target="text:${dropped.id}"]`).click();
    await page.locator('[data-panel="Text"]').getByRole('button', { name: 'Delete text' }).waitFor();
    assert.equal(await page.locator(`[data-target="text:${dropped.id}"]`).getAttribute('aria-pressed'), 'true');
    // Edges are kept clear.
    await page.locator('[data-insert-tile="keys"]').dragTo(preview(), { targetPosition: { x: 2, y: frame.height - 2 } });
    const key = await waitFor('the dropped keys to be saved', async () => (await working(walkthrough.file)).state.interactions.keys[0]);
    assert.deepEqual([key.x, key.y], [0.08, 0.92]);
  });

  it('tells why a graphic cannot be imported', async () => {
    await page.locator('[data-tool="objects"]').click();
    const chooser = page.locator('[data-graphic-chooser]');
    await chooser.setInputFiles({ name: 'spinner.gif', mimeType: 'image/gif', buffer: GIF });
    await page.getByText('Choose a PNG, JPEG, or WebP image').waitFor();
    await chooser.setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: PNG });
    await page.getByText('Graphic uploads are not configured for this installation yet').waitFor();
  });

  it('plays a sound effect of an audio track from its place in the clip while the video plays', async () => {
    await page.getByRole('button', { name: 'Audio track', exact: true }).first().click();
    const ruler = await page.locator('[data-ruler]').boundingBox();
    await page.mouse.click(ruler.x + ruler.width * (1 / 6), ruler.y + ruler.height / 2);
    await page.locator('[data-insert-tile="sound-effects"]').click();
    await page.getByLabel('Search sound effects').fill('bell');
    await page.getByRole('button', { name: 'Add Cash register ding at the playhead' }).click();
    await page.locator('[data-item^="audio:"]').waitFor();
    // Every source the page starts is noted with the offset it starts from and the context's state.
    await page.evaluate(() => {
      window.__starts = [];
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function (when, offset, ...rest) {
        window.__starts.push({ offset, state: this.context.state, video: document.querySelector('[data-layer="screen"]').currentTime });
        return start.call(this, when, offset, ...rest);
      };
    });
    await page.mouse.click(ruler.x + ruler.width * (0.5 / 6), ruler.y + ruler.height / 2);
    await page.locator('body').click({ position: { x: 700, y: 300 } });
    await page.keyboard.press('Space');
    await page.waitForFunction(() => document.querySelector('[data-layer="screen"]').currentTime > 2.2, null, { timeout: 20_000 });
    await page.keyboard.press('Space');
    const starts = await page.evaluate(() => window.__starts);
    assert.ok(starts.length >= 1, 'no clip was started');
    for (const { offset, state, video } of starts) {
      assert.equal(state, 'running');
      // The clip starts at 1 s: its media position follows the video's time.
      assert.ok(Math.abs(offset - (video - 1)) < 0.15, `started at ${offset} s of the clip with the video at ${video} s`);
    }
  });

  it('shows the captions: a karaoke line over the picture, and burned-in ones drawn as the export draws them', async () => {
    const cue = { id: 'cue-1', text: 'Hello from the preview', startMs: 1000, endMs: 2500, words: [
      { text: 'Hello', startMs: 1000, endMs: 1400 }, { text: 'from', startMs: 1400, endMs: 1800 }, { text: 'the', startMs: 1800, endMs: 2100 }, { text: 'preview', startMs: 2100, endMs: 2500 },
    ] };
    const reopen = async (style) => {
      await invokeAsWindow(page, 'save_caption_track', { id: IDS.walkthrough, track: { language: 'en', revision: 1, cues: [cue], style } });
      await page.reload();
      await page.locator('[data-screen="library"]').waitFor();
      await openInEditor(page, IDS.walkthrough);
    };
    const seek = async (ms) => {
      const ruler = await page.locator('[data-ruler]').boundingBox();
      await page.mouse.click(ruler.x + ruler.width * (ms / 6000), ruler.y + ruler.height / 2);
    };
    await reopen({ preset: 'karaoke', position: 'top', highlightColor: '#facc15' });
    const line = page.locator('[data-caption-line]');
    await seek(1600);
    await line.filter({ hasText: 'Hello from the preview' }).waitFor();
    // Said words take the highlight colour; the rest keep the text colour.
    const colours = await line.locator('span').evaluateAll((spans) => spans.map((span) => getComputedStyle(span).color));
    assert.deepEqual(colours, ['rgb(250, 204, 21)', 'rgb(250, 204, 21)', 'rgb(255, 255, 255)', 'rgb(255, 255, 255)']);
    const frame = await preview().boundingBox();
    const box = await line.boundingBox();
    assert.ok(box.y - frame.y < frame.height * 0.2, 'the line sits near the top');
    await shoot('editor-captions');
    await seek(3000);
    await line.waitFor({ state: 'hidden' });

    await reopen({ preset: 'minimal', burnIn: true });
    // The monitor paints the caption near the bottom, where nothing else of this edit is.
    const inkNearBottom = () =>
      page.evaluate(() => {
        const canvas = document.querySelector('[data-compositor-canvas="overlays"]');
        const x = Math.round(canvas.width / 2);
        const top = Math.round(canvas.height * 0.7);
        const column = canvas.getContext('2d').getImageData(x, top, 1, Math.round(canvas.height * 0.28)).data;
        return column.some((value, index) => index % 4 === 3 && value > 0);
      });
    await seek(200);
    await page.waitForFunction(() => Number(document.querySelector('[data-compositor-canvas="overlays"]').dataset.draws) > 0);
    assert.equal(await inkNearBottom(), false);
    await seek(1600);
    await waitFor('the burned-in caption to be painted', async () => ((await inkNearBottom()) ? true : undefined), 5000);
    assert.equal(await line.count(), 0);
  });

  it('moves the camera bubble by dragging it with the camera tool, kept inside the picture', async () => {
    await writeRecording(app.libraryDir, IDS.withCamera, { title: 'With camera', camera: 'good' });
    await openInEditor(page, IDS.withCamera);
    await page.locator('[data-layer-state]', { hasText: 'Screen and camera layers ready' }).waitFor();
    const file = join(app.libraryDir, `${IDS.withCamera}.vantorix`, 'project.json');
    await page.locator('[data-tool="camera"]').click();
    const bubble = page.locator('[data-camera-target]');
    await bubble.waitFor();
    const frame = await preview().boundingBox();
    const box = await bubble.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(frame.x + frame.width + 200, frame.y - 200, { steps: 10 });
    await page.mouse.up();
    const { state } = await waitFor('the camera to be saved', async () => {
      const edit = await working(file, true);
      return edit.state.camera?.x === 0.96 ? edit : undefined;
    });
    assert.equal(state.camera.y, 0.04);
  });
  it('keeps a text on the preview where playback rests at the trim end, as the last frame of the export has it', async () => {
    await writeRecording(app.libraryDir, IDS.texted, { title: 'Texted' });
    await openInEditor(page, IDS.texted);
    await page.locator('[data-layer="screen"]').evaluate((video) => new Promise((done) => (video.readyState >= 2 ? done() : video.addEventListener('loadeddata', done, { once: true }))));
    const ruler = await page.locator('[data-ruler]').boundingBox();
    await page.mouse.click(ruler.x + ruler.width * (1000 / 6000), ruler.y + ruler.height / 2);
    // A text from 1 s to 4 s, and the trim ending at 3 s, inside it.
    await page.locator('[data-tool="text"]').click();
    await page.getByRole('button', { name: /^Add text at/ }).click();
    await page.locator('[data-tool="cut"]').click();
    const end = page.getByLabel('End (s)');
    await end.fill('3');
    await end.press('Enter');
    await page.locator('[data-save-state="saved"]').waitFor();
    await page.locator('[data-play-button]').click();
    await page.locator('[data-play-button][aria-label="Replay"]').waitFor();
    // The painted pixels of the overlay monitor in a band of the picture: white glyphs on the text's dark box.
    const band = (top, bottom) =>
      page.evaluate(
        ({ top, bottom }) => {
          const canvas = document.querySelector('[data-compositor-canvas="overlays"]');
          if (canvas.style.visibility === 'hidden' || canvas.width === 0) return { light: 0, dark: 0 };
          const y = Math.round(canvas.height * top);
          const data = canvas.getContext('2d').getImageData(Math.round(canvas.width * 0.3), y, Math.round(canvas.width * 0.4), Math.round(canvas.height * (bottom - top))).data;
          let light = 0;
          let dark = 0;
          for (let index = 0; index < data.length; index += 4) {
            if (data[index + 3] < 128) continue;
            if (data[index] > 200 && data[index + 1] > 200 && data[index + 2] > 200) light += 1;
            else if (data[index] < 60 && data[index + 1] < 60 && data[index + 2] < 80) dark += 1;
          }
          return { light, dark };
        },
        { top, bottom },
      );
    const text = await waitFor('the text to be painted on the resting picture', async () => {
      const painted = await band(0.1, 0.26);
      return painted.light > 50 && painted.dark > 500 ? painted : undefined;
    }, 5000);
    assert.ok(text.light > 50, `glyph pixels: ${text.light}`);
    assert.deepEqual(await band(0.6, 0.9), { light: 0, dark: 0 });
    await shoot('editor-text-at-trim-end');
  });
});
