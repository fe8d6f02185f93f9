import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { waitFor } from './support/deadline.js';
import { openEditorWindow, RENDERER, writeDesktopFolder, writeRealScreenshot } from './support/screenshot_editor_page.js';
import { shoot } from './support/screenshots.js';

const NAME = 'Vantorix Screenshot 2026-12-17 at 09.00.00';

describe('the screenshot editor window in Chromium against the headless core', () => {
  let app;
  let browser;
  let page;
  let path;
  let desktop;

  const undo = () => page.getByRole('button', { name: 'Undo', exact: true });
  const redo = () => page.getByRole('button', { name: 'Redo', exact: true });
  const canvas = () => page.locator('[data-editor-canvas]');
  const sizeText = () => page.locator('[data-image-size]').innerText();
  // The screen point of a picture pixel while the picture fills the canvas (no crop, no frame).
  const at = async (x, y) => {
    const box = await canvas().boundingBox();
    const zoom = box.width / 1440;
    return { x: box.x + x * zoom, y: box.y + y * zoom };
  };
  const drag = async (from, to) => {
    const start = await at(...from);
    const end = await at(...to);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move((start.x + end.x) / 2, (start.y + end.y) / 2, { steps: 4 });
    await page.mouse.move(end.x, end.y, { steps: 4 });
    await page.mouse.up();
  };
  const storedDocument = async () => JSON.parse(await readFile(path.replace(/\.png$/, '.annotations.json'), 'utf8'));

  before(async () => {
    app = await startApplication();
    browser = await startBrowser();
    path = await writeRealScreenshot(browser.context, app, `${NAME}.png`);
    desktop = await writeDesktopFolder(app);
    ({ page } = await openEditorWindow(browser.context, app, path));
    await page.locator('[data-editor-canvas] canvas').waitFor();
  });

  after(async () => {
    await browser?.close();
    await app?.stop();
  });

  it('opens the screenshot in the desktop chrome at the size the core chose', async () => {
    const created = (await app.hostLines()).find((line) => line.op === 'create' && line.label === 'screenshot-editor');
    assert.equal(created.title, 'Annotate Screenshot');
    assert.equal(created.titleBarOverlay, true);
    assert.deepEqual(created.windowButtons, { x: 18, y: 24 });
    // 1440 × 900 pixels at the assumed scale of 2 with the bars and margin: 960 × 670.
    assert.deepEqual([created.width, created.height], [960, 670]);
    assert.equal(await page.title(), NAME);
    assert.equal(await sizeText(), '1440 × 900');
    await page.getByRole('button', { name: 'Copy screenshot ID for AI agents' }).waitFor();
    assert.equal(await undo().isDisabled(), true);
    await shoot(page, 'screenshot-editor-open');
  });

  it('leaves nothing for a click of the rectangle tool without a drag', async () => {
    await page.keyboard.press('r');
    const point = await at(300, 300);
    await page.mouse.click(point.x, point.y);
    assert.equal(await undo().isDisabled(), true);
  });

  it('places and drags a step in one gesture as one undo step, and numbers the next', async () => {
    await page.keyboard.press('n');
    await drag([200, 200], [260, 240]);
    assert.equal(await undo().isDisabled(), false);
    await undo().click();
    assert.equal(await undo().isDisabled(), true);
    await redo().click();
    const second = await at(400, 200);
    await page.mouse.click(second.x, second.y);
    await page.keyboard.press('Control+s');
    await page.locator('[data-status="success"]').waitFor();
    const steps = (await storedDocument()).annotations.filter((annotation) => annotation.kind === 'step');
    assert.equal(steps.length, 2);
    assert.deepEqual([Math.round(steps[0].at.x), Math.round(steps[0].at.y)], [260, 240]);
  });

  it('merges three quick colour changes of a selected markup into one undo step', async () => {
    await page.keyboard.press('v');
    const step = await at(260, 240);
    await page.mouse.click(step.x, step.y);
    for (const colour of ['#ff9500', '#34c759', '#0a84ff']) await page.getByRole('button', { name: colour, exact: true }).click();
    assert.equal(await page.getByRole('button', { name: '#0a84ff', exact: true }).getAttribute('aria-pressed'), 'true');
    await undo().click();
    assert.equal(await page.getByRole('button', { name: '#ff2d55', exact: true }).getAttribute('aria-pressed'), 'true');
    await redo().click();
    await shoot(page, 'screenshot-editor-steps');
  });

  it('clears the selection on Esc, and asks before closing on the second', async () => {
    await page.keyboard.press('Escape');
    await page.getByText('Click a markup to select it.').waitFor();
    await page.keyboard.press('Escape');
    await page.getByText('Close the editor and lose these edits?').waitFor();
    await shoot(page, 'screenshot-editor-close-question');
    await page.getByRole('button', { name: 'Keep editing' }).click();
    await page.getByText('Close the editor and lose these edits?').waitFor({ state: 'detached' });
  });

  it('draws an arrow, a rectangle, a pixelation and a text, and a text left empty leaves no trace', async () => {
    await page.keyboard.press('a');
    await drag([560, 330], [760, 450]);
    await page.keyboard.press('r');
    await drag([800, 260], [1080, 420]);
    await page.keyboard.press('x');
    await drag([300, 620], [620, 720]);
    await page.keyboard.press('t');
    const first = await at(700, 600);
    await page.mouse.click(first.x, first.y);
    await page.locator('[data-markup-text]').waitFor();
    await page.keyboard.type('Checkout flow');
    await page.keyboard.press('Enter');
    await page.locator('[data-markup-text]').waitFor({ state: 'detached' });
    const second = await at(700, 780);
    await page.mouse.click(second.x, second.y);
    await page.locator('[data-markup-text]').waitFor();
    await page.keyboard.press('Escape');
    await page.locator('[data-markup-text]').waitFor({ state: 'detached' });
    await shoot(page, 'screenshot-editor-markups');
    // The empty text made no undo step: one undo takes the typed text away.
    await undo().click();
    await page.keyboard.press('Control+s');
    await page.locator('[data-status="success"]').waitFor();
    const kinds = (await storedDocument()).annotations.map((annotation) => annotation.kind);
    assert.deepEqual(kinds, ['step', 'step', 'arrow', 'rect', 'redact']);
    await redo().click();
    await page.keyboard.press('Control+s');
    await page.locator('[data-status="success"]').waitFor();
    const texts = (await storedDocument()).annotations.filter((annotation) => annotation.kind === 'text');
    assert.deepEqual(texts.map((text) => text.text), ['Checkout flow']);
    await page.keyboard.press('v');
  });

  it('crops to a chosen ratio', async () => {
    await page.keyboard.press('c');
    await page.locator('[data-crop-bar]').waitFor();
    await page.getByRole('combobox', { name: 'Aspect ratio' }).selectOption('1:1');
    assert.equal(await page.getByRole('textbox', { name: 'Crop width' }).inputValue(), '900');
    await shoot(page, 'screenshot-editor-crop');
    await page.getByRole('button', { name: 'Apply' }).click();
    assert.equal(await sizeText(), '900 × 900');
  });

  it('frames the picture on a gradient background', async () => {
    await page.keyboard.press('g');
    await page.getByRole('button', { name: 'Aurora' }).click();
    // 12 % of 900 on every side.
    assert.equal(await sizeText(), '1116 × 1116 (picture 900 × 900)');
    await shoot(page, 'screenshot-editor-background');
    await page.keyboard.press('g');
  });

  it('saves a JPEG on the Desktop with ⌘S when JPEG is preferred, and a PNG into the folder', async () => {
    await page.getByRole('button', { name: 'Save as…' }).click();
    await page.getByRole('radio', { name: 'JPEG' }).click();
    await page.keyboard.press('Escape');
    await page.locator('[data-save]').filter({ hasText: 'Save JPEG' }).waitFor();
    await page.keyboard.press('Control+s');
    const saved = await page.locator('[data-status="success"]').filter({ hasText: 'Saved · ' }).innerText();
    const file = saved.replace('Saved · ', '');
    assert.ok(file.startsWith(desktop) && file.endsWith('.jpg'), file);
    const jpeg = await readFile(file);
    assert.deepEqual([...jpeg.subarray(0, 3)], [0xff, 0xd8, 0xff]);
    const png = await readFile(path);
    assert.deepEqual([...png.subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47]);
    assert.equal(png.readUInt32BE(16), 1116);
    const original = await readFile(path.replace(/\.png$/, '.original.png'));
    assert.equal(original.readUInt32BE(16), 1440);
    assert.equal((await storedDocument()).background.backdrop.kind, 'gradient');
  });

  it('writes nothing outside the folder when save as is cancelled, and keeps the edit', async () => {
    const onDesktop = await readdir(desktop);
    await app.control('dialog-answer', { paths: null });
    await page.getByRole('button', { name: 'Save as…' }).click();
    await page.getByRole('button', { name: 'Save…' }).click();
    await waitFor('the save to finish', async () => ((await page.locator('[data-primary], [data-save]').first().isDisabled()) ? undefined : true));
    assert.equal(await page.locator('[data-status]').count(), 0);
    assert.deepEqual(await readdir(desktop), onDesktop);
    assert.equal((await storedDocument()).crop.width, 900);
  });

  it('wrote into the folder exactly what the page renders from the original and the document', async () => {
    const original = await readFile(path.replace(/\.png$/, '.original.png'));
    const written = await readFile(path);
    const document = await readFile(path.replace(/\.png$/, '.annotations.json'), 'utf8');
    const difference = await page.evaluate(
      async ({ renderer, original, written, document }) => {
        const module = await import(renderer);
        const bytes = (list) => new Blob([new Uint8Array(list)]);
        const picture = await module.open_picture(bytes(original));
        const rendered = await module.render_screenshot_file(picture, module.normalize_screenshot_document(document), {
          analysis: module.analyze_screenshot(picture),
        });
        const pixels = async (blob) => {
          const bitmap = await createImageBitmap(blob);
          const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
          const context = canvas.getContext('2d');
          context.drawImage(bitmap, 0, 0);
          return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
        };
        const [a, b] = await Promise.all([pixels(rendered.blob), pixels(bytes(written))]);
        if (a.length !== b.length) return `sizes differ: ${a.length} against ${b.length}`;
        let differing = 0;
        for (let index = 0; index < a.length; index += 1) if (a[index] !== b[index]) differing += 1;
        return differing;
      },
      { renderer: RENDERER, original: [...original], written: [...written], document },
    );
    assert.equal(difference, 0);
  });

  it('closes after the question, and the core sees the window go', async () => {
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: 'Close', exact: true }).click();
    await app.hostLine('the editor window to go', (line) => line.op === 'destroy' && line.label === 'screenshot-editor', 15_000);
  });
});
