import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { openRecorderBar } from './support/recorder_bar_page.js';
import { waitFor } from './support/deadline.js';
import { startDesktopSession } from './support/desktop_session.js';
import { shoot } from './support/screenshots.js';

const WALLPAPER = 'linear-gradient(135deg, #3d5a80 0%, #98c1d9 55%, #e0fbfc 100%)';
const TEST_WINDOW = process.env.VANTORIX_X_TEST_WINDOW ?? resolve(import.meta.dirname, '..', 'build', 'release', 'tests', 'x_test_window');

/** A window of another application on the test's X server, until `close`. */
async function showTestWindow(env, [x, y, width, height], colour, title, appClass) {
  const child = spawn(TEST_WINDOW, [x, y, width, height, colour, title, appClass].map(String), {
    env: { ...process.env, ...env },
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const id = await new Promise((done, fail) => {
    child.stdout.once('data', (chunk) => done(Number(String(chunk).trim())));
    child.once('error', fail);
    child.once('exit', (code) => fail(new Error(`x_test_window ended with ${code}`)));
  });
  return { id, close: () => new Promise((done) => (child.once('exit', done), child.stdin.end())) };
}

describe('the area and window pickers in Chromium against the headless application', () => {
  let session;
  let app;
  let browser;
  let bar;
  const testWindows = [];

  const pickerCreations = async () => (await app.hostLines()).filter((line) => line.op === 'create' && line.label.startsWith('area-picker-'));
  // Opens a page for every picker window created after `since` lines, sized to its display.
  const openPickers = async (since) => {
    const created = await waitFor('two picker windows', async () => {
      const lines = (await pickerCreations()).slice(since);
      return lines.length === 2 ? lines : undefined;
    });
    const pages = [];
    for (const line of created) {
      const page = await browser.context.newPage();
      await page.setViewportSize({ width: line.width, height: line.height });
      await page.goto(line.url);
      await page.locator('[data-view="AreaPickerView"]').waitFor();
      pages.push({ page, line });
    }
    return pages;
  };
  const behind = async (page) => {
    await page.evaluate((wallpaper) => {
      document.documentElement.style.background = wallpaper;
    }, WALLPAPER);
  };
  const destroyed = (label) => app.hostLine(`${label} to go`, (line) => line.op === 'destroy' && line.label === label);

  before(async () => {
    session = await startDesktopSession({
      width: 2560,
      height: 800,
      monitors: [
        { name: 'LEFT', x: 0, width: 1280 },
        { name: 'RIGHT', x: 1280, width: 1280 },
      ],
    });
    testWindows.push(await showTestWindow(session.env, [120, 140, 900, 560], '3b82f6', 'Quarterly report.pdf', 'Document Viewer'));
    testWindows.push(await showTestWindow(session.env, [1400, 120, 760, 520], 'f97316', 'Inbox (3)', 'Mail'));
    testWindows.push(await showTestWindow(session.env, [1500, 400, 640, 360], '22c55e', '', 'Terminal'));
    app = await startApplication({ env: session.env });
    browser = await startBrowser();
    bar = await openRecorderBar(app, browser);
  });

  after(async () => {
    await browser?.close();
    await app?.stop();
    for (const window of testWindows) await window.close();
    await session?.stop();
  });

  it('draws an area on one display, hands it to the other across the edge, and confirms it with Enter', async () => {
    const since = (await pickerCreations()).length;
    await bar.getByRole('button', { name: 'Area', exact: true }).click();
    const [left, right] = await openPickers(since);
    assert.match(left.line.url, /#area-picker\?display=\d+&displays=\d+,0,0,1280,800,1;\d+,1280,0,1280,800,1$/);
    assert.equal(left.line.title, 'Select an area to record');
    await app.hostLine('the pickers in simple full screen', (line) => line.op === 'resize' && line.fullScreen && line.label === right.line.label);
    await app.hostLine('the bar raised above other windows', (line) => line.op === 'level' && line.label === 'recorder' && line.level === 4);

    await left.page.locator('[data-hint]', { hasText: 'Drag to select the area to record' }).waitFor();
    await behind(left.page);
    await shoot(left.page, 'area-picker-hint');
    await left.page.mouse.move(300, 200);
    await left.page.mouse.down();
    await left.page.mouse.move(700, 420, { steps: 8 });
    await left.page.mouse.up();
    const area = left.page.locator('[data-area]');
    await waitFor('the drawn area', async () => ((await area.boundingBox())?.width === 400 ? true : undefined));
    assert.deepEqual(await area.boundingBox(), { x: 300, y: 200, width: 400, height: 220 });
    await left.page.locator('[data-view][data-owner="true"]').waitFor();
    await left.page.getByRole('button', { name: 'Record this area' }).waitFor();
    assert.equal(await left.page.locator('[data-handle]').count(), 8);
    await left.page.locator('[data-size-label]', { hasText: '400 × 220 px' }).waitFor();
    await behind(left.page);
    await shoot(left.page, 'area-picker-with-area');
    // The other display is dimmed all over and shows no hint while the area is elsewhere.
    await right.page.locator('[data-view][data-owner="false"]').waitFor();
    assert.equal(await right.page.locator('[data-hint]').count(), 0);

    // Drag the area until its centre lies on the right display: that window owns it now.
    await left.page.mouse.move(500, 300);
    await left.page.mouse.down();
    await left.page.mouse.move(1100, 300, { steps: 6 });
    await left.page.mouse.move(1500, 300, { steps: 6 });
    await left.page.mouse.up();
    await right.page.locator('[data-view][data-owner="true"]').waitFor();
    await left.page.locator('[data-view][data-owner="false"]').waitFor();
    await right.page.getByRole('button', { name: 'Record this area' }).waitFor();
    await behind(right.page);
    await shoot(right.page, 'area-picker-owner-after-move');

    // Enter in the left window goes to the owner, which confirms.
    await left.page.keyboard.press('Enter');
    await destroyed(left.line.label);
    await destroyed(right.line.label);
    await app.hostLine('the bar back at rest', (line) => line.op === 'level' && line.label === 'recorder' && line.level === 3);
    const prefs = await waitFor('the remembered area', async () => {
      const text = await readFile(join(app.dataDir, 'capture-prefs.json'), 'utf8').catch(() => null);
      const parsed = text === null ? null : JSON.parse(text);
      return parsed?.lastAreaDisplay !== undefined ? parsed : undefined;
    });
    const rightId = String(prefs.lastAreaDisplay);
    assert.ok(right.line.label.endsWith(rightId));
    assert.equal(prefs.areas[rightId].width, 400);
    assert.equal(prefs.areas[rightId].height, 220);
    // The bar learned the area from "area-selected".
    await bar.getByRole('button', { name: '400 × 220' }).waitFor();
    await Promise.all([left.page.close(), right.page.close()]);
  });

  it('cancels with Escape, closing every picker', async () => {
    const since = (await pickerCreations()).length;
    await bar.getByRole('button', { name: '400 × 220' }).click();
    const [left, right] = await openPickers(since);
    assert.match(right.line.url, /&gx=\d+&gy=\d+&gw=400&gh=220/);
    await right.page.locator('[data-area]').waitFor();
    await right.page.keyboard.press('Escape');
    await destroyed(left.line.label);
    await destroyed(right.line.label);
    await Promise.all([left.page.close(), right.page.close()]);
  });

  it('locks the stored area to a size from the bar\'s area settings panel', async () => {
    const viewport = bar.viewportSize();
    await bar.setViewportSize({ width: 420, height: 820 });
    await bar.getByRole('button', { name: 'Area settings: aspect ratio, exact size and lock, size limits' }).click();
    const panel = bar.locator('[data-panel="area-settings"]');
    await panel.waitFor();
    assert.equal(await panel.getByRole('textbox', { name: 'Width', exact: true }).inputValue(), '400');
    await panel.getByRole('button', { name: '16:9' }).click();
    // The stored area takes the ratio within its display.
    await bar.getByRole('button', { name: /^391 × 220/ }).waitFor();
    await panel.getByRole('button', { name: /^720p/ }).click();
    await bar.getByRole('button', { name: /^1280 × 720/ }).waitFor();
    await bar.locator('[data-area-badge]', { hasText: 'Locked' }).waitFor();
    assert.equal(await panel.getByTitle('Unlock the size').getAttribute('aria-pressed'), 'true');
    await shoot(bar, 'recorder-bar-area-settings');
    // A typed width keeps the lock, made even; Escape in the field drops an edit, then closes the panel.
    const width = panel.getByRole('textbox', { name: 'Width', exact: true });
    await width.fill('1001');
    await width.press('Enter');
    await bar.getByRole('button', { name: /^1000 × 720/ }).waitFor();
    await width.fill('5');
    await width.press('Escape');
    assert.equal(await width.inputValue(), '1000');
    assert.equal(await panel.count(), 1, 'Escape in a field leaves the panel open');
    await bar.keyboard.press('Escape');
    await panel.waitFor({ state: 'detached' });
    await bar.getByRole('button', { name: 'Area settings: aspect ratio, exact size and lock, size limits' }).click();
    await bar.getByTitle('Unlock the size').click();
    await bar.getByRole('button', { name: 'Free', exact: true }).click();
    await bar.getByRole('button', { name: 'Close (Esc)' }).first().click();
    await bar.setViewportSize(viewport);
  });

  it('lists the other applications\' windows as cards and sends the chosen one', async () => {
    await bar.getByRole('button', { name: 'Window' }).click();
    const created = await app.hostLine('the window picker', (line) => line.op === 'create' && line.label === 'window-picker');
    const picker = await browser.context.newPage();
    await picker.setViewportSize({ width: 960, height: 660 });
    await picker.goto(created.url);
    const cards = picker.locator('[data-window-card]');
    await waitFor('three cards', async () => ((await cards.count()) === 3 ? true : undefined));
    assert.deepEqual(await cards.locator('span.font-semibold').allTextContents(), ['Document Viewer', 'Mail', 'Terminal']);
    await picker.getByText('Untitled window · 640×360').waitFor();
    // Every preview loaded through the local-file address.
    await waitFor('the previews', async () =>
      (await picker.locator('[data-window-card] img').evaluateAll((images) => images.every((image) => image.complete && image.naturalWidth > 0)))
        ? true
        : undefined,
    );
    assert.equal(await picker.locator('[data-window-card] img').count(), 3);
    await shoot(picker, 'window-picker-cards');

    const mail = testWindows[1];
    await picker.locator(`[data-window-card="${mail.id}"]`).click();
    await app.hostLine('the window picker to close', (line) => line.op === 'destroy' && line.label === 'window-picker');
    await bar.getByRole('button', { name: 'Window: Mail' }).waitFor();
  });
});
