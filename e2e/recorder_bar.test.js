import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { waitFor } from './support/deadline.js';
import { startDesktopSession } from './support/desktop_session.js';
import { shoot } from './support/screenshots.js';

// A desktop behind the transparent windows in the artefacts, as a user would see them.
const WALLPAPER = 'linear-gradient(135deg, #3d5a80 0%, #98c1d9 55%, #e0fbfc 100%)';

async function withWallpaper(page) {
  await page.evaluate((wallpaper) => {
    document.documentElement.style.background = wallpaper;
  }, WALLPAPER);
}

describe('the recorder bar in Chromium against the headless application', () => {
  let session;
  let app;
  let browser;
  let bar;

  // The recorder window's last logged line of `op`, after the line count `since`.
  const recorderLines = async () => (await app.hostLines()).filter((line) => line.label === 'recorder');
  const lastSize = async () => {
    const lines = (await recorderLines()).filter((line) => line.width > 0);
    return lines.at(-1);
  };
  // A page whose viewport follows its window's size, as the window's web view does.
  const fitViewport = async () => {
    const size = await lastSize();
    await bar.setViewportSize({ width: Math.round(size.width), height: Math.round(size.height) });
  };
  before(async () => {
    session = await startDesktopSession();
    app = await startApplication({ env: session.env });
    const created = await app.hostLine('the recorder bar', (line) => line.op === 'create' && line.label === 'recorder');
    browser = await startBrowser();
    bar = await browser.context.newPage();
    await bar.setViewportSize({ width: created.width, height: created.height });
    await bar.goto(created.url);
  });

  after(async () => {
    await browser?.close();
    await app?.stop();
    await session?.stop();
  });

  it('draws the video face, floating, undecorated and on top', async () => {
    const created = await app.hostLine('the recorder bar', (line) => line.op === 'create' && line.label === 'recorder');
    assert.equal(created.title, 'Vantorix Recorder');
    assert.deepEqual([created.transparent, created.decorations, created.alwaysOnTop], [true, false, true]);
    await bar.locator('[data-face="record"]').waitFor();
    for (const label of ['Record GIF', 'Record Video', 'Record in Studio Mode']) {
      await bar.getByRole('button', { name: label }).waitFor();
    }
    await bar.getByRole('button', { name: 'Display' }).waitFor();
    // The display readout comes with the display list once the permission is known.
    await waitFor('the display size', async () => ((await bar.locator('[data-size-readout]').textContent()) === '1280 × 800' ? true : undefined));
    await waitFor('the bar to fit its content', async () => ((await lastSize()).height < 368 ? true : undefined));
    await fitViewport();
    await withWallpaper(bar);
    await shoot(bar, 'recorder-video-face');
  });

  it('resizes around its bottom centre when the face changes', async () => {
    const before = await lastSize();
    const bottomCentre = (line) => [line.x + line.width / 2, line.y + line.height];
    await bar.getByRole('radio', { name: 'Screenshot' }).click();
    await bar.locator('[data-face="screenshot"]').waitFor();
    const after = await waitFor('the bar to grow for the screenshot tools', async () => {
      const line = await lastSize();
      return line.op === 'move' && line.width > before.width ? line : undefined;
    });
    assert.deepEqual(bottomCentre(after), bottomCentre(before));
    await fitViewport();
    await withWallpaper(bar);
    await shoot(bar, 'recorder-screenshot-face');
    await bar.getByRole('button', { name: 'Recording' }).click();
    await bar.locator('[data-face="record"]').waitFor();
    await waitFor('the bar to shrink back', async () => ((await lastSize()).width === before.width ? true : undefined));
    await fitViewport();
  });

  it('turns keystroke recording on and stores it', async () => {
    const keys = bar.locator('[data-keystrokes]');
    await waitFor('the keystroke mode', async () => ((await keys.getAttribute('data-keystrokes')) === 'off' ? true : undefined));
    await keys.click();
    await waitFor('the keystroke mode to change', async () => ((await keys.getAttribute('data-keystrokes')) === 'shortcuts' ? true : undefined));
    const stored = await waitFor('keystrokes.json', async () => {
      const text = await readFile(join(app.dataDir, 'keystrokes.json'), 'utf8').catch(() => null);
      return text === null ? undefined : JSON.parse(text);
    });
    assert.equal(stored.capture, 'shortcuts');
    await keys.click();
    await waitFor('keystrokes off again', async () => ((await keys.getAttribute('data-keystrokes')) === 'off' ? true : undefined));
  });

  it('opens the teleprompter, which keeps its script and scrolls it past the marker', async () => {
    await bar.getByRole('button', { name: 'Teleprompter' }).click();
    const window = await app.hostLine('the teleprompter window', (line) => line.op === 'create' && line.label === 'teleprompter');
    assert.deepEqual([window.width, window.height, window.x, window.y], [680, 360, 300, 40]);
    const prompter = await browser.context.newPage();
    await prompter.setViewportSize({ width: 680, height: 360 });
    await prompter.goto(window.url);
    const field = prompter.getByLabel('Teleprompter script');
    await field.fill('# Welcome\nToday we record the new dashboard.\nIt takes two minutes.\n\n# The report\nOpen the report and pick a month.');
    await prompter.locator('[data-word-count]', { hasText: '20 words ·' }).waitFor();
    await withWallpaper(prompter);
    await shoot(prompter, 'teleprompter-editor');
    await prompter.getByRole('button', { name: 'Done' }).click();
    await prompter.locator('[data-teleprompter-scroller]').waitFor();
    await prompter.getByRole('button', { name: 'Checklist' }).click();
    await prompter.getByText('Tick what you covered', { exact: true }).last().waitFor();
    await shoot(prompter, 'teleprompter-reader');
    await prompter.reload();
    await prompter.locator('[data-teleprompter-scroller]').waitFor();
    await prompter.getByText('Today we record the new dashboard.').waitFor();
    await prompter.close();
    await bar.getByRole('button', { name: 'Teleprompter' }).click();
    await app.hostLine('the teleprompter to hide', (line) => line.op === 'hide' && line.label === 'teleprompter');
  });

  it('dims the screen around a recorded area', async () => {
    const created = await app.hostLine('the recorder bar', (line) => line.op === 'create' && line.label === 'recorder');
    const mask = await browser.context.newPage();
    await mask.setViewportSize({ width: 1280, height: 800 });
    await mask.goto(`${created.url.split('#')[0]}#recording-mask?hole=240,160,800,450`);
    const hole = mask.locator('[data-mask-hole]');
    await hole.waitFor();
    assert.deepEqual(await hole.boundingBox(), { x: 240, y: 160, width: 800, height: 450 });
    await mask.evaluate(() => {
      document.body.style.background = 'linear-gradient(135deg, #3d5a80 0%, #98c1d9 55%, #e0fbfc 100%)';
    });
    await shoot(mask, 'recording-mask');
    await mask.close();
  });

  it('counts down in the countdown window, then records the display in the pill', async () => {
    await bar.getByRole('button', { name: 'Record in Studio Mode' }).click();
    const countdown = await app.hostLine('the countdown window', (line) => line.op === 'create' && line.label === 'countdown');
    assert.equal(countdown.focus, false);
    // Centred on the display it would meet the bar's top: it is raised to clear it by 12 px.
    assert.deepEqual([countdown.width, countdown.height, countdown.x, countdown.y], [260, 260, 510, 167]);
    await app.hostLine('the countdown to let clicks through', (line) => line.op === 'ignore-mouse' && line.label === 'countdown');
    await bar.getByRole('button', { name: /Starting in [0-9]…/ }).waitFor();
    const number = await browser.context.newPage();
    await number.setViewportSize({ width: 260, height: 260 });
    await number.goto(countdown.url);
    await number.getByRole('timer').waitFor();
    await withWallpaper(number);
    await shoot(number, 'countdown');
    await number.close();

    await app.hostLine('the countdown to go', (line) => line.op === 'destroy' && line.label === 'countdown', 15_000);
    await bar.locator('[data-recording-pill]').waitFor({ timeout: 30_000 });
    const elapsed = bar.locator('[data-elapsed]');
    await elapsed.waitFor({ timeout: 30_000 });
    await waitFor('the time to run', async () => ((await elapsed.textContent()) !== '0:00' ? true : undefined), 15_000);
    await waitFor('the bar to become the pill', async () => ((await lastSize()).width === 300 ? true : undefined));
    await fitViewport();
    await withWallpaper(bar);
    await shoot(bar, 'recorder-pill');
    const projects = await readdir(app.libraryDir);
    assert.ok(projects.length >= 1, 'the recording has its project');
  });

  it('pauses and resumes from the pill', async () => {
    await bar.getByRole('button', { name: 'Pause' }).click();
    await bar.locator('[title="Paused"]').waitFor();
    const frozen = await bar.locator('[data-elapsed]').textContent();
    await bar.getByRole('button', { name: 'Resume' }).click();
    await bar.getByRole('button', { name: 'Pause' }).waitFor();
    assert.match(frozen, /^\d+:\d\d$/);
  });

  it('stops into a ready project with its paused range', async () => {
    const hidden = (await recorderLines()).filter((line) => line.op === 'hide').length;
    await bar.getByRole('button', { name: 'Stop recording' }).click();
    await waitFor('the bar to close', async () => ((await recorderLines()).filter((line) => line.op === 'hide').length > hidden ? true : undefined), 60_000);
    const projects = [];
    for (const folder of await readdir(app.libraryDir)) {
      const text = await readFile(join(app.libraryDir, folder, 'project.json'), 'utf8').catch(() => null);
      if (text !== null) projects.push(JSON.parse(text));
    }
    assert.equal(projects.length, 1);
    assert.equal(projects[0].status, 'ready');
    assert.equal(projects[0].pausedRanges.length, 1);
  });

  it('finishes a quick recording as an MP4 in exports', async () => {
    await fitViewport();
    await bar.getByRole('button', { name: 'Record Video' }).click();
    await bar.locator('[data-elapsed]').waitFor({ timeout: 30_000 });
    await bar.getByRole('button', { name: 'Stop recording' }).click();
    const exported = await waitFor(
      'the MP4 in exports',
      async () => {
        for (const folder of await readdir(app.libraryDir)) {
          const files = await readdir(join(app.libraryDir, folder, 'exports')).catch(() => []);
          const mp4 = files.find((file) => file.endsWith('.mp4'));
          if (mp4 !== undefined) return join(app.libraryDir, folder, 'exports', mp4);
        }
        return undefined;
      },
      60_000,
    );
    // An MP4 file starts with its "ftyp" box.
    const head = (await readFile(exported)).subarray(4, 8).toString('latin1');
    assert.equal(head, 'ftyp');
  });
});
