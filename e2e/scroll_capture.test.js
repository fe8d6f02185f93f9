import assert from 'node:assert/strict';
import { readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startCaptureDesktop } from './support/capture_desktop.js';
import { waitFor } from './support/deadline.js';
import { shoot } from './support/screenshots.js';

// A desktop behind the transparent windows in the artefacts, as a user would see them.
const WALLPAPER = 'linear-gradient(135deg, #3d5a80 0%, #98c1d9 55%, #e0fbfc 100%)';
const DONE_AT = new Date(2026, 11, 17, 10, 0, 0);
const DONE_NAME = 'Vantorix Scrolling Screenshot 2026-12-17 at 10.00.00.png';

describe('the scrolling capture in Chromium against the headless application', () => {
  let desktop;
  let app;
  let browser;
  let recorder;
  let display;

  const withWallpaper = (page) =>
    page.evaluate((wallpaper) => {
      document.documentElement.style.background = wallpaper;
    }, WALLPAPER);
  const lines = async (label) => (await app.hostLines()).filter((line) => line.label === label);
  // Starts a capture and opens its control window as the web view would, with the clock stopped.
  const startCapture = async (source) => {
    const before = (await lines('scroll-capture')).length;
    assert.equal(await recorder.invoke('start_scroll_capture', { source }), null);
    const created = await waitFor('the control window', async () =>
      (await lines('scroll-capture')).slice(before).find((line) => line.op === 'create'),
    );
    const page = await browser.context.newPage();
    await page.clock.setFixedTime(DONE_AT);
    await page.setViewportSize({ width: created.width, height: created.height });
    await page.goto(created.url);
    await page.locator('[data-view="ScrollCaptureView"]').waitFor();
    await withWallpaper(page);
    return { page, created };
  };
  const message = (page) => page.locator('[data-message]');

  before(async () => {
    desktop = await startCaptureDesktop();
    ({ app, recorder, browser } = desktop);
    [display] = await recorder.invoke('list_displays');
  });

  after(async () => {
    await desktop?.stop();
  });

  it('outlines the area, scrolls it to the end and saves the tall picture with Done', async () => {
    const source = { kind: 'area', displayId: display.id, x: 90, y: 120, width: 1100, height: 500 };
    const { page, created } = await startCapture(source);
    assert.equal(created.title, 'Scrolling capture');
    assert.deepEqual([created.width, created.height, created.x, created.y], [480, 64, 400, 632]);
    assert.deepEqual([created.transparent, created.decorations, created.alwaysOnTop, created.focus, created.allWorkspaces], [true, false, true, false, true]);
    const mask = (await lines(`recording-mask-${display.id}`)).find((line) => line.op === 'create');
    assert.ok(mask.url.includes('#recording-mask?hole=90,120,1100,500'), mask.url);
    assert.equal(mask.ignoreMouse, true);

    // Until the page moves the core reports nothing new: the view shows how to begin.
    await message(page).getByText('Scroll inside the outline').waitFor();
    await shoot(page, 'scroll-capture-starting');

    // The desktop picture does not move: after the page "scrolled" four times the end is reached
    // and automatic scrolling is switched off again.
    await page.getByRole('button', { name: 'Auto-scroll' }).click();
    await page.getByRole('button', { name: 'Stop' }).waitFor();
    await page.locator('[data-size]').getByText('1,100 × 500 px').waitFor();
    await shoot(page, 'scroll-capture-scrolling');
    await message(page).getByText('Reached the end').waitFor({ timeout: 20_000 });
    assert.equal(await page.getByRole('button', { name: 'Auto-scroll' }).getAttribute('aria-pressed'), 'false');
    await page.mouse.move(0, 0);
    await shoot(page, 'scroll-capture-end');

    const closed = page.waitForEvent('close').catch(() => undefined);
    await page.getByRole('button', { name: 'Done' }).click();
    await waitFor('the control window to go', async () =>
      (await lines('scroll-capture')).some((line) => line.op === 'destroy') ? true : undefined,
    );
    const names = await waitFor('the saved picture', async () => {
      const found = await readdir(join(app.libraryDir, 'Screenshots')).catch(() => []);
      return found.includes(DONE_NAME) ? found : undefined;
    });
    assert.deepEqual(names, [DONE_NAME]);
    assert.ok((await lines(`recording-mask-${display.id}`)).some((line) => line.op === 'destroy'));
    await app.hostLine('the stack window', (line) => line.op === 'create' && line.label === 'capture-stack');
    await page.close();
    await closed;
  });

  it('asks for Accessibility when automatic scrolling is refused, and offers the settings', async () => {
    const { page } = await startCapture({ kind: 'display', displayId: display.id });
    // The desktop here always lets the application scroll; the refusal is played at the bridge.
    await page.route('**/ipc/set_scroll_auto', (route) => route.fulfill({ status: 200, contentType: 'application/json', body: 'false' }));
    await page.getByRole('button', { name: 'Auto-scroll' }).click();
    await message(page).getByText('Auto-scroll needs Accessibility').waitFor();
    assert.equal(await page.getByRole('button', { name: 'Auto-scroll' }).getAttribute('aria-pressed'), 'false');
    const colour = await message(page).evaluate((element) => getComputedStyle(element).color);
    assert.equal(colour, 'rgb(251, 191, 36)');
    await page.mouse.move(0, 0);
    await page.mouse.move(0, 0);
    await shoot(page, 'scroll-capture-accessibility');
    const asked = page.waitForRequest((request) => request.url().endsWith('/ipc/open_privacy_settings'));
    await page.getByRole('button', { name: 'Open settings' }).click();
    assert.deepEqual((await asked).postDataJSON(), { pane: 'accessibility' });
    await page.getByRole('button', { name: 'Cancel' }).click();
    await waitFor('the control window to go', async () =>
      (await lines('scroll-capture')).filter((line) => line.op === 'destroy').length >= 2 ? true : undefined,
    );
    await page.close();
  });

  it('dims the display around a valid hole, and all of it for a malformed one', async () => {
    const bar = await app.hostLine('the recorder bar', (line) => line.op === 'create' && line.label === 'recorder');
    const mask = await browser.context.newPage();
    await mask.setViewportSize({ width: 1280, height: 800 });
    await mask.goto(`${bar.url.split('#')[0]}#recording-mask?hole=90,120,1100,500`);
    const hole = mask.locator('[data-mask-hole]');
    await hole.waitFor();
    assert.deepEqual(await hole.boundingBox(), { x: 90, y: 120, width: 1100, height: 500 });
    await mask.evaluate((wallpaper) => {
      document.body.style.background = wallpaper;
    }, WALLPAPER);
    await shoot(mask, 'scroll-capture-mask');
    for (const query of ['hole=90,120,1100', 'hole=90,120,wide,500', 'hole=1,2,3,4,5']) {
      await mask.goto(`${bar.url.split('#')[0]}#recording-mask?${query}`);
      await mask.reload();
      await mask.locator('[data-view="RecordingMaskView"]').waitFor();
      assert.equal(await mask.locator('[data-mask-hole]').count(), 0, query);
      const dim = await mask.locator('[data-view="RecordingMaskView"]').evaluate((element) => getComputedStyle(element).backgroundColor);
      assert.equal(dim, 'rgba(28, 28, 32, 0.55)', query);
    }
    await mask.close();
  });
});
