import assert from 'node:assert/strict';
import { spawn, execFile } from 'node:child_process';
import { access, readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { startBrowser } from './support/browser.js';
import { waitFor } from './support/deadline.js';
import { invokeAsWindow } from './support/editor_page.js';
import { openMainPage } from './support/main_page.js';
import { filePixels } from './support/pixels.js';
import { shoot } from './support/screenshots.js';
import { startXvfb } from './support/xvfb.js';

const run = promisify(execFile);
const WINDOW_CLIENT = '/assets/window_client.js';
// A desktop behind the transparent pill in the artefacts, as a user would see it.
const WALLPAPER = 'linear-gradient(135deg, #3d5a80 0%, #98c1d9 55%, #e0fbfc 100%)';
// The white window of another program that the user clicks in.
const TARGET = { x: 200, y: 200, width: 240, height: 160 };
// Where a picture of text is shown: a click on it has no accessible element, only the words.
const WORDS = { x: 200, y: 420 };

const exists = (path) => access(path).then(() => true, () => false);

describe('a SOP capture of clicks against the headless application', () => {
  let xvfb;
  let main;
  let browser;
  let pill;
  let target;
  let finished;

  const xdotool = (...args) => run('xdotool', args, { env: { ...process.env, DISPLAY: xvfb.display } });
  const invoke = (command, args = {}) => invokeAsWindow(main.page, command, args);
  const pillLines = async () => (await main.app.hostLines()).filter((line) => line.label === 'sop-pill');
  const sops = () => join(main.app.libraryDir, 'sops');
  const trashed = async () => readdir(join(main.app.home, '..', 'data', 'Trash', 'files')).catch(() => []);
  // The RGB of a step image at a pixel, decoded by the web view from the library folder.
  const pixelOf = async (file, x, y) => {
    const { size, rgb } = await filePixels(main.page, file, [[x, y]]);
    return { size, rgb: rgb[0] };
  };

  before(async () => {
    xvfb = await startXvfb({ width: 800, height: 600 });
    main = await openMainPage({ env: { DISPLAY: xvfb.display } });
    target = spawn('xev', ['-geometry', `${TARGET.width}x${TARGET.height}+${TARGET.x}+${TARGET.y}`, '-name', 'target'], {
      env: { ...process.env, DISPLAY: xvfb.display },
      stdio: 'ignore',
    });
    await waitFor('the window to click in', async () => ((await xdotool('search', '--name', 'target').catch(() => null))?.stdout.trim() ? true : undefined));
    browser = await startBrowser();
    pill = await browser.context.newPage();
    // Every open-sop the main window receives, in order.
    await main.page.evaluate(async (client) => {
      const { browserNetwork, create_window_client } = await import(client);
      window.openedSops = [];
      await create_window_client(location.href, browserNetwork()).bridge.listen('open-sop', (message) => window.openedSops.push(message.payload));
    }, WINDOW_CLIENT);
  });

  after(async () => {
    target?.kill('SIGTERM');
    await browser?.close();
    await main?.close();
    await xvfb?.stop();
  });

  it('asks for Accessibility first, in the large pill that takes the focus', async () => {
    const state = await invoke('start_sop_capture', { withoutAccessibility: false });
    assert.equal(state.phase, 'permission');
    assert.equal(await exists(sops()) ? (await readdir(sops())).length : 0, 0, 'no draft folder yet');
    const created = await main.app.hostLine('the pill', (line) => line.op === 'create' && line.label === 'sop-pill');
    assert.deepEqual([created.width, created.height, created.focus, created.transparent, created.alwaysOnTop, created.allWorkspaces],
      [380, 330, true, true, true, true]);
    assert.equal(created.x, (800 - 380) / 2);
    assert.equal(created.y, 44);
    await pill.setViewportSize({ width: 380, height: 330 });
    await pill.goto(created.url);
    await pill.locator('[data-sop-pill="setup"]').waitFor();
    await pill.getByText('Rizerer IZE needs Accessibility').waitFor();
    await pill.evaluate((wallpaper) => (document.documentElement.style.background = wallpaper), WALLPAPER);
    await shoot(pill, 'sop-pill-permission');
  });

  it('turns each click into a step that the capture bar shows as it comes', async () => {
    await pill.getByRole('button', { name: 'Capture without it' }).click();
    await pill.locator('[data-sop-pill="capture"][data-phase="capturing"]').waitFor();
    const resized = await waitFor('the pill to become the bar', async () => (await pillLines()).find((line) => line.op === 'resize' && line.width === 400));
    assert.equal(resized.height, 56);
    assert.equal(resized.focus, false, 'the bar leaves the keyboard with the application in front');
    await pill.setViewportSize({ width: 400, height: 56 });
    for (const [x, y] of [[260, 240], [380, 330], [300, 300]]) {
      await xdotool('mousemove', String(x), String(y), 'click', '1');
      await pill.locator('[data-step-badge]').filter({ hasText: /step/ }).waitFor();
    }
    await waitFor('three steps in the bar', async () => ((await pill.locator('[data-step-badge]').textContent()) === '3 steps' ? true : undefined));
    await pill.evaluate((wallpaper) => (document.documentElement.style.background = wallpaper), WALLPAPER);
    await shoot(pill, 'sop-pill-capture');
    await pill.getByRole('button', { name: 'Pause' }).click();
    await pill.locator('[data-phase="paused"]').waitFor();
    await xdotool('mousemove', '250', '250', 'click', '1');
    await shoot(pill, 'sop-pill-paused');
    await pill.getByRole('button', { name: 'Resume' }).click();
    await pill.locator('[data-phase="capturing"]').waitFor();
  });

  it('finishes into a draft whose screenshots show the screen at each click', async () => {
    const id = await invoke('finish_sop_capture');
    assert.equal(typeof id, 'string');
    finished = id;
    const file = JSON.parse(await readFile(join(sops(), id, 'capture.json'), 'utf8'));
    assert.equal(file.status, 'done');
    assert.deepEqual(file.events.map((event) => event.type), ['click', 'click', 'click']);
    const first = file.events[0];
    assert.deepEqual(first.point, { x: 260, y: 240 });
    const inside = await pixelOf(join(sops(), id, 'assets', `${first.screenshot.assetId}.png`), 260, 240);
    assert.deepEqual(inside.size, [800, 600]);
    assert.deepEqual(inside.rgb, [255, 255, 255], 'the window under the click');
    const beside = await pixelOf(join(sops(), id, 'assets', `${first.screenshot.assetId}.png`), 20, 580);
    assert.deepEqual(beside.rgb, [0, 0, 0], 'the desktop beside it');
    await waitFor('open-sop on the main window', async () => ((await main.page.evaluate(() => window.openedSops)).length === 1 ? true : undefined));
    assert.deepEqual(await main.page.evaluate(() => window.openedSops), [{ id }]);
    assert.match(main.app.output(), /\[sop\] 3 steps; click→AX p50 Some\(\d+\) p95 Some\(\d+\) ms; click→frame p50 Some\(\d+\)/);
    await waitFor('the pill to close', async () => ((await pillLines()).some((line) => line.op === 'destroy') ? true : undefined));
  });

  it('lists the finished draft, keeps its first guide as saved, and shows its card with the cover', async () => {
    const listed = (await invoke('list_sop_drafts')).find((draft) => draft.id === finished);
    assert.ok(listed, 'the finished capture is listed');
    assert.deepEqual(Object.keys(listed), ['id', 'title', 'createdAt', 'updatedAt', 'stepCount', 'cover', 'apps', 'dir']);
    assert.equal(listed.stepCount, 3);
    // The main window opened the review on "open-sop", which saved the guide it built from the capture.
    const draft = await waitFor('the first guide saved by the review', async () => {
      const read = await invoke('get_sop_draft', { id: finished });
      return read.revision === 1 ? read : undefined;
    });
    assert.equal(listed.cover, join(draft.assetsDir, `${draft.capture.events[0].screenshot.assetId}.png`));
    const steps = draft.document.blocks.filter((block) => block.kind === 'step');
    assert.deepEqual(steps.map((step) => step.image?.assetId), draft.capture.events.map((event) => event.screenshot.assetId), 'every step shows its screenshot');
    const again = await main.page.evaluate(async (stored) => {
      const { normalize_sop_document } = await import('/assets/guide_document.js');
      return normalize_sop_document(stored);
    }, draft.document);
    assert.deepStrictEqual(again, draft.document, 'a second read changes nothing');

    const { page } = main;
    await page.setViewportSize({ width: 1280, height: 860 });
    await page.reload();
    await page.locator('[data-screen="library"]').waitFor();
    await page.getByRole('tab', { name: /^SOPs/ }).click();
    const card = page.locator(`[data-library-item="sop:${finished}"]`);
    await card.waitFor();
    const cover = card.locator('img');
    await waitFor('the cover to load', async () => ((await cover.evaluate((img) => img.complete && img.naturalWidth)) === 800 ? true : undefined));
    await shoot(page, 'library-sops-tab');
  });

  it('moves an empty capture and a discarded one to the Trash', async () => {
    const before = (await trashed()).length;
    await invoke('start_sop_capture', { withoutAccessibility: true });
    assert.equal(await invoke('finish_sop_capture'), null);
    await invoke('start_sop_capture', { withoutAccessibility: true });
    await xdotool('mousemove', '260', '240', 'click', '1');
    await waitFor('the step', async () => ((await invoke('sop_capture_state')).stepCount === 1 ? true : undefined));
    assert.equal(await invoke('discard_sop_capture'), null);
    assert.equal((await trashed()).length, before + 2);
    assert.equal((await readdir(sops())).length, 1, 'only the finished draft is left');
  });

  it('keeps the SOP capture settings from the settings screen in sop-capture.json', async () => {
    const { page } = main;
    await page.setViewportSize({ width: 1280, height: 860 });
    await main.app.control('tray-click', { id: 'settings' });
    await page.locator('[data-screen="settings"]').waitFor();
    await page.locator('[data-settings-nav="sop"]').click();
    const section = page.locator('[data-sop-settings]');
    await section.getByRole('radio', { name: 'The clicked window' }).click();
    await section.getByRole('switch', { name: 'Capture typing as steps' }).click();
    assert.equal(await section.getByRole('switch', { name: 'Show what was typed in step text' }).isDisabled(), true);
    const stored = join(main.app.dataDir, 'sop-capture.json');
    await waitFor('sop-capture.json to hold the choice', async () => {
      const text = await readFile(stored, 'utf8').catch(() => '');
      return /"screenshot": "window"/.test(text) && /"captureTyping": false/.test(text) ? text : undefined;
    });
    await section.getByText("Turn on the desktop's accessibility support (AT-SPI) in Settings → Accessibility so steps name the button or field you click.").waitFor();
    await section.scrollIntoViewIfNeeded();
    await shoot(page, 'settings-sop-capture');
    await section.getByRole('switch', { name: 'Capture typing as steps' }).click();
  });

  it('names a click on text that nothing else describes by the text read there', async () => {
    const picture = join(main.app.home, 'words.png');
    await run('convert', ['-background', 'white', '-fill', 'black', '-font', 'DejaVu-Sans', '-pointsize', '28', 'label:Quarterly report',
      '-bordercolor', 'white', '-border', '20', picture]);
    const words = spawn('display', ['-geometry', `+${WORDS.x}+${WORDS.y}`, '-title', 'words', picture], {
      env: { ...process.env, DISPLAY: xvfb.display },
      stdio: 'ignore',
    });
    try {
      await waitFor('the words on the screen', async () => ((await xdotool('search', '--name', 'words').catch(() => null))?.stdout.trim() ? true : undefined));
      await invoke('start_sop_capture', { withoutAccessibility: true });
      await xdotool('mousemove', String(WORDS.x + 135), String(WORDS.y + 37), 'click', '1');
      await waitFor('the step', async () => ((await invoke('sop_capture_state')).stepCount === 1 ? true : undefined));
      const id = await invoke('finish_sop_capture');
      const file = JSON.parse(await readFile(join(sops(), id, 'capture.json'), 'utf8'));
      assert.equal(file.events.length, 1);
      assert.equal(file.events[0].target?.label, 'Quarterly report');
      assert.equal(file.events[0].target?.role, null, 'no accessible element named it');
      const timings = main.app.output().split('\n').filter((line) => line.startsWith('[sop] '));
      assert.match(timings.at(-1), /^\[sop\] 1 steps;.*OCR p50 Some\(\d+\)/, 'the picture was read');
    } finally {
      words.kill('SIGTERM');
    }
  });

  it('finishes one capture once when asked twice at the same time', async () => {
    await invoke('start_sop_capture', { withoutAccessibility: true });
    await xdotool('mousemove', '260', '240', 'click', '1');
    await waitFor('the step', async () => ((await invoke('sop_capture_state')).stepCount === 1 ? true : undefined));
    const answers = await Promise.all([invoke('finish_sop_capture'), invoke('finish_sop_capture')]);
    assert.equal(answers.filter((answer) => typeof answer === 'string').length, 1);
    assert.equal(answers.filter((answer) => answer === null).length, 1);
    const state = await invoke('sop_capture_state');
    assert.equal(state.phase, 'idle');
  });
});
