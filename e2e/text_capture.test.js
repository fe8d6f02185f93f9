import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtemp, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { waitFor } from './support/deadline.js';
import { startDesktopSession } from './support/desktop_session.js';
import { shoot } from './support/screenshots.js';

const WALLPAPER = 'linear-gradient(135deg, #3d5a80 0%, #98c1d9 55%, #e0fbfc 100%)';
const LINK = 'https://pay.example.com/invoice/4821';
const SENTENCE = 'Quarterly revenue grew 18 percent';

function run(program, args) {
  return new Promise((done, fail) => {
    const child = spawn(program, args, { stdio: 'ignore' });
    child.once('error', fail);
    child.once('exit', (code) => (code === 0 ? done() : fail(new Error(`${program} ended with ${code}`))));
  });
}

// Another application's window at a known place on the test's X server: ImageMagick's viewer
// showing a line of text in DejaVu Sans and, beside it, a QR code of a web link drawn by
// qrencode, until `close`.
async function showDocumentWindow(env, folder) {
  const qrCode = join(folder, 'link.png');
  const page = join(folder, 'document.png');
  await run('qrencode', ['-o', qrCode, '-s', '5', '-m', '2', LINK]);
  await run('convert', ['-size', '900x260', 'xc:white', '-font', 'DejaVu-Sans', '-pointsize', '29', '-fill', '#101828',
    '-annotate', '+24+80', SENTENCE, qrCode, '-geometry', '+700+40', '-composite', page]);
  const child = spawn('display', ['-geometry', '+100+120', page], { env: { ...process.env, ...env }, stdio: 'ignore' });
  const ended = new Promise((done) => child.once('exit', done));
  await waitFor('the document window', () =>
    new Promise((done) => {
      const probe = spawn('xwininfo', ['-name', 'ImageMagick: document.png'], { env: { ...process.env, ...env }, stdio: 'ignore' });
      probe.once('error', () => done(undefined));
      probe.once('exit', (code) => done(code === 0 ? true : undefined));
    }),
  );
  return { close: () => (child.kill(), ended) };
}

async function leftoverCaptures(folder) {
  const entries = await readdir(folder, { recursive: true });
  return entries.filter((entry) => basename(entry).startsWith('text-capture-'));
}

describe('text capture over another application\'s window, in Chromium against the headless application', () => {
  let session;
  let app;
  let browser;
  let bar;
  let documentWindow;
  let scratch;

  const created = async (label, since) =>
    waitFor(`the window ${label}`, async () => (await app.hostLines()).slice(since).find((line) => line.op === 'create' && line.label.startsWith(label)));
  const destroyed = (label, since) =>
    waitFor(`${label} to go`, async () => (await app.hostLines()).slice(since).find((line) => line.op === 'destroy' && line.label === label));

  // Starts a text capture from the bar, draws the area over the window in the picker, confirms it
  // and gives the toast's creation line.
  async function captureText([x0, y0, x1, y1]) {
    const since = (await app.hostLines()).length;
    await bar.getByRole('button', { name: 'OCR' }).click();
    const line = await created('area-picker-', since);
    assert.match(line.url, /purpose=text/);
    const picker = await browser.context.newPage();
    await picker.setViewportSize({ width: line.width, height: line.height });
    await picker.goto(line.url);
    await picker.locator('[data-view="AreaPickerView"]').waitFor();
    await picker.mouse.move(x0, y0);
    await picker.mouse.down();
    await picker.mouse.move((x0 + x1) / 2, (y0 + y1) / 2, { steps: 4 });
    await picker.mouse.move(x1, y1, { steps: 4 });
    await picker.mouse.up();
    await picker.locator('[data-area]').waitFor();
    await picker.keyboard.press('Enter');
    await destroyed(line.label, since);
    await picker.close();
    const toast = await created('text-toast', since);
    const clipboard = await waitFor('the clipboard', async () => (await app.hostLines()).slice(since).find((l) => l.op === 'clipboard'));
    return { toast, clipboard, since };
  }

  async function openToast(line) {
    const page = await browser.context.newPage();
    await page.clock.install();
    await page.setViewportSize({ width: line.width, height: line.height });
    await page.goto(line.url);
    await page.locator('[data-view="TextToastView"]').waitFor();
    return page;
  }

  before(async () => {
    scratch = await mkdtemp(join(tmpdir(), 'vantorix-text-capture-'));
    session = await startDesktopSession({ width: 1280, height: 800 });
    documentWindow = await showDocumentWindow(session.env, scratch);
    app = await startApplication({ env: session.env });
    const recorder = await app.hostLine('the recorder bar', (line) => line.op === 'create' && line.label === 'recorder');
    browser = await startBrowser();
    bar = await browser.context.newPage();
    await bar.setViewportSize({ width: 920, height: recorder.height });
    await bar.goto(recorder.url);
    await bar.locator('[data-face="record"]').waitFor();
    await bar.getByRole('radio', { name: 'Screenshot' }).click();
    await bar.locator('[data-face="screenshot"]').waitFor();
  });

  after(async () => {
    await browser?.close();
    await app?.stop();
    await documentWindow?.close();
    await session?.stop();
    if (scratch !== undefined) await rm(scratch, { recursive: true, force: true });
  });

  it('copies the text under the area, shows the toast with the code at the top right, and leaves no picture', async () => {
    const { toast, clipboard, since } = await captureText([110, 130, 990, 370]);
    assert.equal(clipboard.text, SENTENCE);
    // 360 wide, 24 in from the right and 48 from the top of the 1280 × 800 display, on top and
    // without focus; the height of a preview with one code row.
    assert.deepEqual([toast.width, toast.x + toast.width, toast.y], [360, 1280 - 24, 48]);
    assert.equal(toast.alwaysOnTop, true);
    assert.equal(toast.focus, false);
    assert.deepEqual(await leftoverCaptures(app.home), []);

    const page = await openToast(toast);
    await page.locator('[data-headline]', { hasText: 'Copied 1 line' }).waitFor();
    assert.equal(await page.locator('[data-preview]').textContent(), SENTENCE);
    const row = page.locator('[data-code-row]');
    assert.equal(await row.count(), 1);
    assert.match(await row.textContent(), /QR/);
    assert.match(await row.textContent(), new RegExp(LINK.replaceAll('.', '\\.')));
    await page.evaluate((wallpaper) => {
      document.documentElement.style.background = wallpaper;
    }, WALLPAPER);
    await shoot(page, 'text-toast-text-and-code');

    // The code's own Copy puts its payload on the clipboard and reads Copied for a moment; Open
    // hands the link to the desktop.
    const copiedAt = (await app.hostLines()).length;
    await row.getByRole('button', { name: 'Copy' }).click();
    await row.getByRole('button', { name: 'Copied' }).waitFor();
    await waitFor('the code on the clipboard', async () =>
      (await app.hostLines()).slice(copiedAt).find((l) => l.op === 'clipboard' && l.text === LINK),
    );
    await page.clock.runFor(1600);
    await row.getByRole('button', { name: 'Copy' }).waitFor();
    await row.getByRole('button', { name: 'Open' }).click();
    await waitFor('the link opened', async () => (await app.hostLines()).slice(copiedAt).find((l) => JSON.stringify(l).includes(LINK) && l.op !== 'clipboard'));

    // Escape twice: the toast asks the core once and goes.
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await destroyed('text-toast', since);
    const closes = (await app.hostLines()).slice(since).filter((l) => l.op === 'destroy' && l.label === 'text-toast');
    assert.equal(closes.length, 1);
    await page.close();
  });

  it('closes a text-only toast by itself after 3.5 s with the pointer off it', async () => {
    // The picker starts from the remembered text area; a drag that starts outside it draws anew.
    const { toast, clipboard, since } = await captureText([60, 90, 680, 260]);
    assert.equal(clipboard.text, SENTENCE);
    const page = await openToast(toast);
    await page.locator('[data-headline]', { hasText: 'Copied 1 line' }).waitFor();
    assert.equal(await page.locator('[data-code-row]').count(), 0);
    await page.clock.runFor(3000);
    assert.equal((await app.hostLines()).slice(since).some((l) => l.op === 'destroy' && l.label === 'text-toast'), false);
    await page.clock.runFor(600);
    await destroyed('text-toast', since);
    assert.deepEqual(await leftoverCaptures(app.home), []);
    await page.close();
  });
});
