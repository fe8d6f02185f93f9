import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, readdir, readFile, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { startCaptureDesktop } from './support/capture_desktop.js';
import { waitFor } from './support/deadline.js';
import { chooseOption, optionLabels } from './support/select.js';
import { shoot } from './support/screenshots.js';

const SELECT_SHOTS = join(import.meta.dirname, '..', 'build', 'test-results');

const run = promisify(execFile);

// What the desktop shows behind the transparent stack window in the artefacts.
const WALLPAPER = 'linear-gradient(135deg, #3d5a80 0%, #98c1d9 55%, #e0fbfc 100%)';

describe('screenshots on the capture stack in Chromium against the headless application', () => {
  let desktop;
  let app;
  let browser;
  let recorder;
  let stack;
  let main;
  let shot;

  const stackLines = async () => (await app.hostLines()).filter((line) => line.label === 'capture-stack');
  const lastFrame = async () => (await stackLines()).filter((line) => line.width > 0).at(-1);
  const fitViewport = async () => {
    const frame = await lastFrame();
    await stack.setViewportSize({ width: Math.round(frame.width), height: Math.round(frame.height) });
  };
  const withWallpaper = (page) =>
    page.evaluate((wallpaper) => {
      document.documentElement.style.background = wallpaper;
    }, WALLPAPER);

  before(async () => {
    desktop = await startCaptureDesktop();
    ({ app, recorder, browser } = desktop);
  });

  after(async () => {
    await desktop?.stop();
  });

  it('takes an area as a PNG in the Screenshots folder and shows the stack window in the corner', async () => {
    const [display] = await recorder.invoke('list_displays');
    const source = { kind: 'area', displayId: display.id, x: 220, y: 140, width: 200, height: 200 };
    shot = await recorder.invoke('take_screenshot', { source, name: 'Vantorix Screenshot 2026-12-17 at 10.00.00' });
    assert.equal(shot.fileName, 'Vantorix Screenshot 2026-12-17 at 10.00.00.png');
    assert.equal(shot.path, join(app.libraryDir, 'Screenshots', shot.fileName));
    assert.deepEqual([shot.width, shot.height], [200, 200]);
    const bytes = await readFile(shot.path);
    assert.deepEqual([...bytes.subarray(1, 4)], [80, 78, 71]);
    // The disc's centre is the area's centre: ImageMagick reads the pixel back.
    const { stdout } = await run('convert', [shot.path, '-format', '%[pixel:p{100,100}]', 'info:']);
    assert.equal(stdout.trim(), 'srgb(238,108,77)');

    const created = await app.hostLine('the stack window', (line) => line.op === 'create' && line.label === 'capture-stack');
    assert.equal(created.title, 'Captures');
    assert.deepEqual([created.width, created.height, created.x, created.y], [256, 200, 1012, 516]);
    assert.deepEqual(
      [created.transparent, created.decorations, created.alwaysOnTop, created.focus, created.shadow, created.allWorkspaces, created.firstMouse, created.resizable],
      [true, false, true, false, false, true, true, false],
    );
    await app.hostLine('the window raised', (line) => line.op === 'order-front' && line.label === 'capture-stack');
    const recent = JSON.parse(await readFile(join(app.dataDir, 'recent-captures.json'), 'utf8'));
    assert.equal(recent[0].path, shot.path);
    assert.equal(recent[0].title, 'Vantorix Screenshot 2026-12-17 at 10.00.00');
    assert.equal(recent[0].displayId, display.id);

    stack = await browser.context.newPage();
    await stack.setViewportSize({ width: 256, height: 200 });
    await stack.goto(created.url);
    await stack.locator('[data-capture-card]').waitFor();
    await waitFor('the stack to report its height', async () => ((await lastFrame()).height !== 200 ? true : undefined));
    await fitViewport();
  });

  it('shows Copy and Save and the corner buttons over a hovered card', async () => {
    const card = stack.locator('[data-capture-card]');
    await stack.locator('img[alt="Screenshot preview"]').evaluate((image) => image.decode());
    await withWallpaper(stack);
    await shoot(stack, 'capture-stack-card');
    const hoverButtons = ['Copy', 'Save', 'Close', 'Pin', 'Annotate', 'Upload and copy link'];
    const shown = async () => {
      const names = [];
      for (const name of hoverButtons) if ((await stack.getByRole('button', { name, exact: true }).count()) > 0) names.push(name);
      return names;
    };
    assert.deepEqual(await shown(), [], 'before the pointer comes');
    await card.hover();
    for (const name of hoverButtons) await stack.getByRole('button', { name, exact: true }).waitFor();
    await shoot(stack, 'capture-stack-card-hovered');
    await stack.mouse.move(1, 1);
    await waitFor('the buttons gone with the pointer', async () => ((await shown()).length === 0 ? true : undefined));
    await card.hover();

    await stack.getByRole('button', { name: 'Copy', exact: true }).click();
    await stack.getByRole('button', { name: 'Copied', exact: true }).waitFor();
    const copied = await app.hostLine('the picture on the clipboard', (line) => line.op === 'clipboard' && line.image);
    assert.deepEqual(copied.image, { width: 200, height: 200 });
  });

  it('lists the context menu in its order, in a window grown to hold it', async () => {
    const { height: cardHeight, y: cardTop } = await lastFrame();
    await stack.locator('[data-preview]').click({ button: 'right' });
    const menu = stack.getByRole('menu', { name: 'Capture options' });
    await menu.waitFor();
    const entries = await menu.getByRole('menuitem').allTextContents();
    assert.deepEqual(entries, ['Copy', 'Save As…', 'Annotate', 'Upload and Copy Link', 'Show in folder', 'Pin', 'Close']);
    // The window grows upwards until the whole menu fits in it; the card keeps its place on screen.
    await waitFor('the window grown upwards for the menu', async () => {
      const frame = await lastFrame();
      return frame.height > cardHeight && frame.y + frame.height === cardTop + cardHeight ? true : undefined;
    });
    await fitViewport();
    await withWallpaper(stack);
    await waitFor('the menu inside the window', async () => {
      const box = await menu.boundingBox();
      const viewport = stack.viewportSize();
      return box && box.y >= 0 && box.x >= 0 && box.y + box.height <= viewport.height && box.x + box.width <= viewport.width ? true : undefined;
    });
    await shoot(stack, 'capture-stack-menu');
    // Escape closes the menu alone; the card under the pointer stays, and the window shrinks back.
    await stack.keyboard.press('Escape');
    await menu.waitFor({ state: 'detached' });
    assert.equal(await stack.locator('[data-capture-card]').count(), 1);
    await waitFor('the window back to the card', async () => ((await lastFrame()).height === cardHeight ? true : undefined));
    await fitViewport();
  });

  it('pins a card in the core and keeps the pin shown', async () => {
    await stack.locator('[data-capture-card]').hover();
    await stack.getByRole('button', { name: 'Pin', exact: true }).click();
    await stack.getByRole('button', { name: 'Unpin', exact: true }).waitFor();
    const view = await waitFor('the pinned card', async () => {
      const current = await recorder.invoke('recent_captures');
      return current.length === 1 ? current : undefined;
    });
    assert.equal(view[0].path, shot.path);
    // The core kept the pin: the page loaded again shows it without the pointer over the card.
    await stack.mouse.move(1, 1);
    await stack.reload();
    await stack.locator('[data-capture-card]').waitFor();
    await stack.getByRole('button', { name: 'Unpin', exact: true }).waitFor();
    await stack.locator('[data-capture-card]').hover();
    await stack.getByRole('button', { name: 'Unpin', exact: true }).click();
    await stack.getByRole('button', { name: 'Pin', exact: true }).waitFor();
  });

  it('drags the file out past six pixels sideways, and does nothing at five', async () => {
    const box = await stack.locator('[data-preview]').boundingBox();
    const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
    const drags = async () => (await app.hostLines()).filter((line) => line.op === 'drag-out');
    await stack.mouse.move(x, y);
    await stack.mouse.down();
    await stack.mouse.move(x + 5, y);
    await stack.mouse.up();
    await stack.mouse.move(x, y);
    await stack.mouse.down();
    await stack.mouse.move(x + 7, y, { steps: 2 });
    await stack.mouse.up();
    const [drag] = await waitFor('the drag out', async () => ((await drags()).length > 0 ? await drags() : undefined));
    assert.equal(drag.label, 'capture-stack');
    assert.equal(drag.path, shot.path);
    assert.deepEqual([drag.imageWidth, drag.imageHeight], [160, 160]);
    assert.equal((await drags()).length, 1);
  });

  it('follows the pointer down from seven pixels and springs back when let go at 59', async () => {
    const preview = stack.locator('[data-preview]');
    const box = await preview.boundingBox();
    const [x, y] = [box.x + box.width / 2, box.y + 20];
    const drags = (await app.hostLines()).filter((line) => line.op === 'drag-out').length;
    await stack.mouse.move(x, y);
    await stack.mouse.down();
    await stack.mouse.move(x, y + 7, { steps: 2 });
    await waitFor('the stack following the pointer', async () => (Math.abs((await preview.boundingBox()).y - box.y - 7) < 0.5 ? true : undefined));
    await stack.mouse.move(x, y + 59, { steps: 6 });
    await waitFor('the stack at 59', async () => (Math.abs((await preview.boundingBox()).y - box.y - 59) < 0.5 ? true : undefined));
    await stack.mouse.up();
    await waitFor('the stack back in place', async () => (Math.abs((await preview.boundingBox()).y - box.y) < 0.5 ? true : undefined));
    assert.equal((await lastFrame()).width, 256);
    assert.equal((await app.hostLines()).filter((line) => line.op === 'drag-out').length, drags, 'no file dragged out');
  });

  it('collapses into the pill when dragged down 60 pixels and expands again', async () => {
    const box = await stack.locator('[data-preview]').boundingBox();
    const [x, y] = [box.x + box.width / 2, box.y + 20];
    await stack.mouse.move(x, y);
    await stack.mouse.down();
    await stack.mouse.move(x, y + 70, { steps: 6 });
    await stack.mouse.up();
    const pill = await waitFor('the pill frame', async () => {
      const frame = await lastFrame();
      return frame.width === 64 ? frame : undefined;
    });
    assert.deepEqual([pill.height, pill.x, pill.y], [36, 1108, 680]);
    const state = JSON.parse(await readFile(join(app.dataDir, 'capture-stack-state.json'), 'utf8'));
    assert.equal(state.collapsed, true);
    await fitViewport();
    const show = stack.getByRole('button', { name: 'Show 1 capture' });
    await show.waitFor();
    await withWallpaper(stack);
    await shoot(stack, 'capture-stack-pill');
    await show.click();
    await waitFor('the stack expanded', async () => ((await lastFrame()).width === 256 ? true : undefined));
    await fitViewport();
    await stack.locator('[data-capture-card]').waitFor();

    // Tucked away again, and out with a drag of 16 up from the pill's middle, past the pill itself.
    const again = await stack.locator('[data-preview]').boundingBox();
    await stack.mouse.move(again.x + again.width / 2, again.y + 20);
    await stack.mouse.down();
    await stack.mouse.move(again.x + again.width / 2, again.y + 90, { steps: 6 });
    await stack.mouse.up();
    await waitFor('the pill frame again', async () => ((await lastFrame()).width === 64 ? true : undefined));
    await fitViewport();
    const pillBox = await show.boundingBox();
    const [px, py] = [pillBox.x + pillBox.width / 2, pillBox.y + pillBox.height / 2];
    await stack.mouse.move(px, py);
    await stack.mouse.down();
    await stack.mouse.move(px, py - 16, { steps: 4 });
    await stack.mouse.up();
    await waitFor('the stack expanded by the drag', async () => ((await lastFrame()).width === 256 ? true : undefined));
    await fitViewport();
    await stack.locator('[data-capture-card]').waitFor();
    assert.equal(JSON.parse(await readFile(join(app.dataDir, 'capture-stack-state.json'), 'utf8')).collapsed, false);
  });

  it('opens the card in the editor, stands below it while it is open, and shows the edit when it is done', async () => {
    const from = (await app.hostLines()).length;
    const since = async () => (await app.hostLines()).slice(from);
    assert.equal(Math.round((await stack.locator('[data-preview]').boundingBox()).height), 168);
    await stack.locator('[data-capture-card]').hover();
    await stack.getByRole('button', { name: 'Annotate', exact: true }).click();
    const created = await waitFor('the editor window', async () => (await since()).find((line) => line.op === 'create' && line.label === 'screenshot-editor'));
    const fragment = created.url.slice(created.url.indexOf('#'));
    assert.ok(fragment.startsWith('#screenshot-editor?'), created.url);
    assert.equal(new URLSearchParams(fragment.slice(fragment.indexOf('?') + 1)).get('path'), shot.path);
    await waitFor('the stack below the editor', async () =>
      (await since()).find((line) => line.op === 'always-on-top' && line.label === 'capture-stack' && line.alwaysOnTop === false),
    );

    // Cropped to 16:9 in the editor and done: 200 × 113.
    const editor = await browser.context.newPage();
    await editor.setViewportSize({ width: Math.round(created.width), height: Math.round(created.height) });
    await editor.goto(created.url);
    await editor.locator('[data-editor-canvas] canvas').waitFor({ timeout: 60_000 });
    await editor.keyboard.press('c');
    await chooseOption(editor, editor.getByRole('combobox', { name: 'Aspect ratio' }), '16:9');
    await editor.getByRole('button', { name: 'Apply' }).click();
    await editor.getByRole('button', { name: 'Done' }).click();
    const destroyedAt = await waitFor('the editor gone', async () => {
      const lines = await since();
      const index = lines.findIndex((line) => line.op === 'destroy' && line.label === 'screenshot-editor');
      return index >= 0 ? index : undefined;
    });
    await editor.close();
    await waitFor('the stack on top again and raised', async () => {
      const after = (await since()).slice(destroyedAt);
      const onTop = after.some((line) => line.op === 'always-on-top' && line.label === 'capture-stack' && line.alwaysOnTop === true);
      const raised = after.some((line) => line.op === 'order-front' && line.label === 'capture-stack');
      return onTop && raised ? true : undefined;
    });
    // The card takes the edited picture: its size, and the image loaded again.
    const image = stack.locator('img[alt="Screenshot preview"]');
    await waitFor('the card to show the edit', async () => ((await image.getAttribute('src')).includes('v=1') ? true : undefined));
    await waitFor('the card at the new proportion', async () =>
      Math.round((await stack.locator('[data-preview]').boundingBox()).height) === Math.round((232 * 113) / 200) ? true : undefined,
    );
    await image.evaluate((element) => element.decode());
    const [recent] = await recorder.invoke('recent_captures');
    assert.deepEqual([recent.width, recent.height], [200, 113]);
    await fitViewport();
    await withWallpaper(stack);
    await shoot(stack, 'capture-stack-card-edited');

    // A double-click on the preview annotates it too; the editor closed by the desktop puts the stack back on top.
    const again = (await app.hostLines()).length;
    await stack.locator('[data-preview]').dblclick();
    await waitFor('the editor window again', async () =>
      (await app.hostLines()).slice(again).find((line) => line.op === 'create' && line.label === 'screenshot-editor'),
    );
    await app.control('close-window', { label: 'screenshot-editor' });
    await waitFor('the stack on top after the editor closed', async () => {
      const lines = (await app.hostLines()).slice(again);
      const gone = lines.findIndex((line) => line.op === 'destroy' && line.label === 'screenshot-editor');
      return gone >= 0 && lines.slice(gone).some((line) => line.op === 'always-on-top' && line.label === 'capture-stack' && line.alwaysOnTop) ? true : undefined;
    });
    assert.equal((await app.hostLines()).slice(again).filter((line) => line.op === 'drag-out').length, 0, 'no file dragged out');
  });

  it('closes the last card and the window with it, while the screenshot stays among the recent captures', async () => {
    await stack.locator('[data-capture-card]').hover();
    await stack.getByRole('button', { name: 'Close', exact: true }).click();
    await app.hostLine('the stack window closed', (line) => line.op === 'destroy' && line.label === 'capture-stack');
    const recent = await recorder.invoke('recent_captures');
    assert.equal(recent.length, 1);
    await stat(shot.path);
  });

  it('puts a recent capture back on the stack from the tray', async () => {
    const [capture] = await recorder.invoke('recent_captures');
    const creations = async () => (await stackLines()).filter((line) => line.op === 'create');
    const before = (await creations()).length;
    await app.control('tray-click', { id: `recent-capture:${capture.id}` });
    await waitFor('a new stack window', async () => ((await creations()).length > before ? true : undefined));
  });

  it('refuses paths outside the folder and names that would replace companions', async () => {
    const outside = join(app.home, 'outside.png');
    await assert.rejects(recorder.invoke('delete_screenshot', { path: outside }), /That screenshot no longer exists/);
    await assert.rejects(
      recorder.invoke('rename_screenshot', { path: shot.path, title: 'Report.original' }),
      /Choose a different name/,
    );
    // The screenshot and the companions of its edit, unchanged.
    const names = await readdir(join(app.libraryDir, 'Screenshots'));
    const stem = shot.fileName.replace(/\.png$/, '');
    assert.deepEqual(names.sort(), [`${stem}.annotations.json`, `${stem}.original.png`, shot.fileName].sort());
  });

  it('keeps the Preview stack settings and places the stack in the chosen corner', async () => {
    main = await browser.context.newPage();
    await main.setViewportSize({ width: 1280, height: 860 });
    await main.goto(app.mainUrl);
    await main.locator('[data-screen="library"]').waitFor();
    await app.control('tray-click', { id: 'settings' });
    await main.locator('[data-settings-nav="capture-stack"]').click();
    const section = main.locator('[data-stack-settings]');
    await section.getByText('Up to four screenshots and recordings stack in that corner', { exact: false }).waitFor();
    const corner = section.getByRole('combobox', { name: 'Show captures in the' });
    await waitFor('the loaded settings', async () => ((await corner.isEnabled()) ? true : undefined));
    assert.deepEqual(await optionLabels(main, corner), ['Bottom-right corner', 'Bottom-left corner']);
    assert.deepEqual(await optionLabels(main, section.getByRole('combobox', { name: 'Close unpinned cards' })), [
      'Never (close them yourself)',
      'After 10 seconds',
      'After 30 seconds',
      'After 1 minute',
      'After 2 minutes',
    ]);
    await corner.click();
    await main.getByRole('listbox').waitFor();
    await mkdir(SELECT_SHOTS, { recursive: true });
    await main.screenshot({ path: join(SELECT_SHOTS, 'settings-preview-stack-select.png') });
    await main.getByRole('option', { name: 'Bottom-left corner', exact: true }).click();
    const stored = await waitFor('capture-stack.json', async () => {
      const text = await readFile(join(app.dataDir, 'capture-stack.json'), 'utf8').catch(() => null);
      return text === null ? undefined : JSON.parse(text);
    });
    assert.deepEqual(stored, { corner: 'bottom-left', autoDismissSeconds: 0 });
    await section.scrollIntoViewIfNeeded();
    await shoot(main, 'settings-preview-stack');
    const moved = await waitFor('the stack on the left', async () => {
      const frame = await lastFrame();
      return frame.x === 12 ? frame : undefined;
    });
    assert.equal(moved.width, 256);
  });

  it('lists the screenshot on the Screenshots screen and moves it to the Trash after asking', async () => {
    await main.goto(app.mainUrl);
    await main.getByRole('tab', { name: 'Screenshots' }).click();
    const item = main.locator(`[data-screenshot-entry="local:${shot.path}"]`);
    await item.waitFor();
    await item.getByText('On this computer', { exact: false }).waitFor();
    await shoot(main, 'screenshots-screen');
    await main.getByRole('button', { name: `Options for ${shot.fileName.replace(/\.png$/, '')}` }).click();
    const menu = main.getByRole('menu');
    const entries = await menu.getByRole('menuitem').allTextContents();
    assert.deepEqual(entries.slice(0, 2), ['Annotate', 'Copy image']);
    assert.equal(entries.at(-1), 'Move to Trash');
    await shoot(main, 'screenshots-screen-menu');
    await menu.getByRole('menuitem', { name: 'Move to Trash' }).click();
    const dialog = main.getByRole('dialog');
    await dialog.getByText('You can restore it from the Trash.', { exact: false }).waitFor();
    await dialog.getByRole('button', { name: 'Move to Trash' }).click();
    await main.getByText('Moved to the Trash').waitFor();
    await main.locator('[data-library-empty="screenshots"]').waitFor();
    assert.deepEqual(await readdir(join(app.libraryDir, 'Screenshots')), []);
    await shoot(main, 'screenshots-screen-empty');
  });
});
