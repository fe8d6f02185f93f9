import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { waitFor } from './support/deadline.js';
import { openEditorWindow, RENDERER, writeDesktopFolder, writeRealScreenshot } from './support/screenshot_editor_page.js';
import { assertColour } from './support/pixels.js';
import { shoot } from './support/screenshots.js';
import { chooseOption } from './support/select.js';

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
  // The RGBA pixels at `points` of PNG bytes, as Chromium decodes them.
  const pngPixels = (bytes, points) =>
    page.evaluate(
      async ({ bytes, points }) => {
        const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)]));
        const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return points.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data));
      },
      { bytes: [...bytes], points },
    );
  // Ctrl+S asks where through the save dialog; the answer names a new file beside the desktop's.
  let saves = 0;
  const saveThroughDialog = async () => {
    saves += 1;
    await app.control('dialog-answer', { paths: [join(desktop, `Saved ${saves}.png`)] });
    await page.keyboard.press('Control+s');
    await page.locator('[data-status="success"]').waitFor();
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
    await saveThroughDialog();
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
    await saveThroughDialog();
    const kinds = (await storedDocument()).annotations.map((annotation) => annotation.kind);
    assert.deepEqual(kinds, ['step', 'step', 'arrow', 'rect', 'redact']);
    await redo().click();
    await saveThroughDialog();
    const texts = (await storedDocument()).annotations.filter((annotation) => annotation.kind === 'text');
    assert.deepEqual(texts.map((text) => text.text), ['Checkout flow']);
    await page.keyboard.press('v');
  });

  it('crops to a chosen ratio, and the handles keep it while they are dragged', async () => {
    await page.keyboard.press('c');
    await page.locator('[data-crop-bar]').waitFor();
    await chooseOption(page, page.getByRole('combobox', { name: 'Aspect ratio' }), 'Square 1:1');
    const fields = async () => [
      Number(await page.getByRole('textbox', { name: 'Crop width' }).inputValue()),
      Number(await page.getByRole('textbox', { name: 'Crop height' }).inputValue()),
    ];
    // The fields show a change of the crop a render or two after it (a drag's last move, the
    // height that follows a typed width): read them once they show a square of about `side`,
    // else as they stand at the deadline.
    const isAbout = (actual, expected) => Math.abs(actual - expected) <= 3;
    const cropSize = (side) =>
      waitFor(`a crop of about ${side} × ${side}`, async () => {
        const [width, height] = await fields();
        return width === height && isAbout(width, side) ? [width, height] : undefined;
      }, 5_000).catch(() => fields());
    const near = (actual, expected, what) => assert.ok(isAbout(actual, expected), `${what}: ${actual}, wanted about ${expected}`);
    // The square fits the picture's height, about the middle: 270 to 1170 across.
    assert.deepEqual(await cropSize(900), [900, 900]);
    // The bottom right corner pulled 100 left and 30 up: the larger proposal wins, from the top left corner.
    await drag([1169, 899], [1069, 869]);
    let [width, height] = await cropSize(869);
    assert.equal(width, height, 'a square after the corner');
    near(width, 869, 'after the corner');
    // The right edge pulled 50 left: the height follows about the crop's middle.
    await drag([270 + width, height / 2], [220 + width, height / 2]);
    [width, height] = await cropSize(819);
    assert.equal(width, height, 'a square after the edge');
    near(width, 819, 'after the edge');
    await shoot(page, 'screenshot-editor-crop');
    // Typed back to 900: the ratio gives the height, the crop stays inside the picture.
    await page.getByRole('textbox', { name: 'Crop width' }).fill('900');
    await page.getByRole('textbox', { name: 'Crop width' }).press('Enter');
    assert.deepEqual(await cropSize(900), [900, 900]);
    await page.getByRole('button', { name: 'Apply' }).click();
    assert.equal(await sizeText(), '900 × 900');
    await saveThroughDialog();
    const { crop } = await storedDocument();
    assert.equal(crop.width, 900);
    assert.equal(crop.height, 900);
    assert.ok(crop.x >= 0 && crop.x + crop.width <= 1440 && crop.y === 0, JSON.stringify(crop));
  });

  it('frames the picture on a gradient, keeps it as a preset, and frames it on an added image', async () => {
    await page.keyboard.press('g');
    const panel = page.locator('[data-background-panel]');
    await panel.getByRole('button', { name: 'Aurora' }).click();
    // 12 % of 900 on every side.
    assert.equal(await sizeText(), '1116 × 1116 (picture 900 × 900)');
    await shoot(page, 'screenshot-editor-background');

    await panel.getByRole('button', { name: 'Save as preset' }).click();
    await panel.getByRole('textbox', { name: 'Preset name' }).fill('Launch frame');
    await panel.getByRole('button', { name: 'Save', exact: true }).click();
    await panel.getByRole('button', { name: 'Delete Launch frame' }).waitFor();
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('vantorix-screenshot-background-presets')));
    assert.deepEqual(stored.map((preset) => [preset.label, preset.background.backdrop.colors]), [['Launch frame', ['#7c3aed', '#2563eb', '#06b6d4']]]);

    // A picture of one colour as the backdrop: the frame's corner shows it in the kept PNG.
    const green = await page.evaluate(async () => {
      const canvas = new OffscreenCanvas(64, 48);
      const context = canvas.getContext('2d');
      context.fillStyle = '#00c853';
      context.fillRect(0, 0, 64, 48);
      return [...new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer())];
    });
    const chooser = panel.locator('input[type="file"]');
    await chooser.setInputFiles({ name: 'backdrop.png', mimeType: 'image/png', buffer: Buffer.from(green) });
    await panel.getByRole('button', { name: 'Your image' }).waitFor();
    assert.equal(await panel.getByRole('button', { name: 'Your image' }).getAttribute('aria-pressed'), 'true');
    await shoot(page, 'screenshot-editor-image-backdrop');
    const copiedFrom = (await app.hostLines()).length;
    await page.getByRole('button', { name: 'Copy', exact: true }).click();
    await page.locator('[data-status="success"]').filter({ hasText: 'Copied to the clipboard' }).waitFor();
    const copied = (await app.hostLines()).slice(copiedFrom).find((line) => line.op === 'clipboard');
    assert.deepEqual(copied.image, { width: 1116, height: 1116 });
    const [corner, middle] = await pngPixels(await readFile(path), [[4, 4], [558, 558]]);
    assertColour(corner, [0, 200, 83, 255], 2, 'the frame over the added picture');
    assert.notDeepEqual(middle.slice(0, 3), [0, 200, 83], 'the screenshot in the middle');
    const { backdrop } = (await storedDocument()).background;
    assert.deepEqual([backdrop.kind, backdrop.color], ['image', '#18181b']);
    assert.match(backdrop.imageId, /^img[0-9a-z]+$/);

    await chooser.setInputFiles({ name: 'broken.png', mimeType: 'image/png', buffer: Buffer.from('not a picture') });
    await page.locator('[data-status="error"]').filter({ hasText: 'That image could not be opened' }).waitFor();

    // The preset brings the gradient back.
    await panel.getByRole('button', { name: 'Launch frame', exact: true }).click();
    assert.equal(await panel.getByRole('button', { name: 'Aurora' }).getAttribute('aria-pressed'), 'true');
    await panel.getByRole('button', { name: 'Delete Launch frame' }).click();
    await panel.getByRole('combobox', { name: 'Presets' }).getByText('No presets yet').waitFor();
    await page.keyboard.press('g');
    await panel.waitFor({ state: 'detached' });
  });

  it('zooms with Ctrl and the wheel, to fit with Ctrl+0 and to actual size with Ctrl+1', async () => {
    const zoomShown = async () => Number((await page.locator('[data-zoom]').innerText()).replace('%', '')) / 100;
    const shownZoom = async () => (await canvas().boundingBox()).width / 1116;
    const fitShown = await zoomShown();
    const fit = await shownZoom();
    assert.ok(Math.abs(fitShown - fit) <= 0.005, `fit ${fit} shown as ${fitShown}`);
    const work = await page.locator('[data-work-area]').boundingBox();
    await page.mouse.move(work.x + work.width / 2, work.y + work.height / 2);
    // Whether the wheel was left to the page: the web view would zoom the whole page as well.
    await page.evaluate(() => {
      window.wheelPrevented = [];
      window.addEventListener('wheel', (event) => window.wheelPrevented.push(event.defaultPrevented));
    });
    await page.keyboard.down('Control');
    await page.mouse.wheel(0, -100);
    await page.keyboard.up('Control');
    const wheeled = await waitFor('the wheel zoom', async () => {
      const zoom = await shownZoom();
      return Math.abs(zoom - fit) > 0.01 ? zoom : undefined;
    });
    // exp(0.01 × 100) = e times the zoom before.
    assert.ok(Math.abs(wheeled / fit - Math.E) < 0.03, `${wheeled} from ${fit}`);
    assert.ok(Math.abs((await zoomShown()) - wheeled) <= 0.005);
    assert.deepEqual(await page.evaluate(() => window.wheelPrevented), [true]);
    // A plain wheel scrolls the zoomed picture and leaves the zoom alone.
    const scrolled = await page.locator('[data-work-area]').evaluate((element) => element.scrollTop);
    await page.mouse.wheel(0, 120);
    await waitFor('the work area scrolled', async () => ((await page.locator('[data-work-area]').evaluate((element) => element.scrollTop)) > scrolled ? true : undefined));
    assert.ok(Math.abs((await zoomShown()) - wheeled) <= 0.005);
    await shoot(page, 'screenshot-editor-zoomed');
    await page.keyboard.press('Control+1');
    assert.equal(await page.locator('[data-zoom]').innerText(), '100%');
    assert.equal((await canvas().boundingBox()).width, 1116);
    await page.keyboard.press('Control+0');
    assert.equal(await zoomShown(), fitShown);
  });

  it('copies the recognised text of the picture', async () => {
    const from = (await app.hostLines()).length;
    await page.getByRole('button', { name: 'Copy text' }).click();
    await page.locator('[data-status="success"]').filter({ hasText: 'Text copied' }).waitFor({ timeout: 60_000 });
    const copied = (await app.hostLines()).slice(from).filter((line) => line.op === 'clipboard');
    assert.equal(copied.length, 1);
    // The library window's heading is inside the crop; the text comes trimmed.
    assert.match(copied[0].text, /Library/);
    assert.equal(copied[0].text, copied[0].text.trim());
  });

  it('saves a JPEG where the save dialog says with Ctrl+S when JPEG is preferred, and a PNG into the folder', async () => {
    await page.getByRole('button', { name: 'Save as…' }).click();
    await page.getByRole('radio', { name: 'JPEG' }).click();
    await page.keyboard.press('Escape');
    await page.locator('[data-save]').filter({ hasText: 'Save JPEG' }).waitFor();
    const chosen = join(desktop, 'Chosen.jpg');
    await app.control('dialog-answer', { paths: [chosen] });
    const from = (await app.hostLines()).length;
    await page.keyboard.press('Control+s');
    const saved = await page.locator('[data-status="success"]').filter({ hasText: 'Saved · ' }).innerText();
    const file = saved.replace('Saved · ', '');
    assert.equal(file, chosen);
    const dialog = (await app.hostLines()).slice(from).find((line) => line.op === 'dialog' && line.kind === 'save');
    assert.equal(dialog.startFolder, dirname(path), 'the dialog starts in the library\'s Screenshots folder');
    const jpeg = await readFile(file);
    assert.deepEqual([...jpeg.subarray(0, 3)], [0xff, 0xd8, 0xff]);
    const png = await readFile(path);
    assert.deepEqual([...png.subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47]);
    assert.equal(png.readUInt32BE(16), 1116);
    const original = await readFile(path.replace(/\.png$/, '.original.png'));
    assert.equal(original.readUInt32BE(16), 1440);
    assert.equal((await storedDocument()).background.backdrop.kind, 'gradient');
  });

  it('writes nothing when the save dialog of Save is cancelled', async () => {
    const inHome = await readdir(app.home);
    const inFolder = await readdir(dirname(path));
    await app.control('dialog-answer', { paths: null });
    const from = (await app.hostLines()).length;
    await page.locator('[data-save]').click();
    await waitFor('the save dialog', async () => (await app.hostLines()).slice(from).find((line) => line.op === 'dialog' && line.kind === 'save'));
    await waitFor('the save to finish', async () => ((await page.locator('[data-save]').isDisabled()) ? undefined : true));
    assert.deepEqual(await readdir(app.home), inHome);
    assert.deepEqual(await readdir(dirname(path)), inFolder);
  });

  it('writes nothing outside the folder when save as is cancelled, and keeps the edit', async () => {
    const onDesktop = await readdir(desktop);
    await app.control('dialog-answer', { paths: null });
    // A change made just before: the cancelled save still keeps it in the folder.
    await page.keyboard.press('g');
    await page.locator('[data-background-panel]').getByRole('button', { name: 'Ocean' }).click();
    await page.keyboard.press('g');
    const from = (await app.hostLines()).length;
    await page.getByRole('button', { name: 'Save as…' }).click();
    // Ctrl+C in the name field is the field's own: the screenshot is not copied.
    await page.getByRole('textbox', { name: 'Name' }).press('Control+a');
    await page.getByRole('textbox', { name: 'Name' }).press('Control+c');
    await page.getByRole('button', { name: 'Save…' }).click();
    const dialog = await waitFor('the save dialog', async () => (await app.hostLines()).slice(from).find((line) => line.op === 'dialog' && line.kind === 'save'));
    assert.equal(dialog.proposedName, `${NAME}.jpg`);
    assert.deepEqual(dialog.filters, [{ title: 'JPEG image', extensions: ['jpg', 'jpeg'] }]);
    // The dialog was shown while the action ran; once the buttons are back it has finished.
    await waitFor('the save to finish', async () => ((await page.locator('[data-save]').isDisabled()) ? undefined : true));
    assert.equal(await page.locator('[data-status]').count(), 0);
    assert.deepEqual(await readdir(desktop), onDesktop);
    assert.equal((await app.hostLines()).slice(from).filter((line) => line.op === 'clipboard').length, 0);
    const kept = await storedDocument();
    assert.equal(kept.crop.width, 900);
    assert.deepEqual(kept.background.backdrop.colors, ['#0ea5e9', '#1e3a8a']);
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

  it('opens the edit again from the original and its document, and Done keeps the next change and closes', async () => {
    const first = page;
    ({ page } = await openEditorWindow(browser.context, app, path));
    await page.locator('[data-editor-canvas] canvas').waitFor();
    await first.close();
    // The stored crop and frame come back, with nothing to undo.
    assert.equal(await sizeText(), '1116 × 1116 (picture 900 × 900)');
    assert.equal(await undo().isDisabled(), true);
    const before = (await storedDocument()).annotations.length;
    // Within the frame: 108 pixels of padding, then the crop's own pixels at the zoom shown.
    const box = await canvas().boundingBox();
    const scale = box.width / 1116;
    const point = (x, y) => ({ x: box.x + (108 + x) * scale, y: box.y + (108 + y) * scale });
    await page.keyboard.press('o');
    const [start, end] = [point(100, 500), point(300, 650)];
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(end.x, end.y, { steps: 6 });
    await page.mouse.up();
    assert.equal(await undo().isDisabled(), false);
    await shoot(page, 'screenshot-editor-reopened');
    const destroyedBefore = (await app.hostLines()).filter((line) => line.op === 'destroy' && line.label === 'screenshot-editor').length;
    await page.keyboard.press('Control+Enter');
    await waitFor('the editor to close itself', async () => {
      const destroyed = (await app.hostLines()).filter((line) => line.op === 'destroy' && line.label === 'screenshot-editor').length;
      return destroyed > destroyedBefore ? true : undefined;
    }, 15_000);
    const kept = await storedDocument();
    assert.equal(kept.annotations.length, before + 1);
    assert.equal(kept.annotations.at(-1).kind, 'ellipse');
    assert.equal((await readFile(path.replace(/\.png$/, '.original.png'))).readUInt32BE(16), 1440);
    assert.equal((await readFile(path)).readUInt32BE(16), 1116);
  });
});
