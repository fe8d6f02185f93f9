import { after, before } from 'node:test';
import { startApplication } from './application.js';
import { startBrowser } from './browser.js';

/**
 * The headless application with its main window open in a fresh Chromium (with `browserFlags`
 * added to its switches); `close` ends both. A failure half-way cleans up what was started.
 */
export async function openMainPage(options, { browserFlags = [] } = {}) {
  const app = await startApplication(options);
  let browser;
  try {
    browser = await startBrowser({ flags: browserFlags });
    const page = await browser.context.newPage();
    await page.goto(app.mainUrl);
    return {
      app,
      page,
      close: async () => {
        await browser.close();
        await app.stop();
      },
    };
  } catch (error) {
    await browser?.close();
    await app.stop();
    throw error;
  }
}

/**
 * The main page for the tests of the suite that calls this (within its `describe`): opened by
 * openMainPage(`options`) before them and closed after them. The answer's `app` and `page` are
 * there once the suite's tests run.
 */
export function mainPageOfSuite(options) {
  const opened = {};
  before(async () => {
    Object.assign(opened, await openMainPage(options));
  });
  after(async () => {
    await opened.close?.();
  });
  return opened;
}

/**
 * The main window of a started application as a page of `browser` at `viewport`, once the library
 * shows and the global shortcuts are registered (near the end of the setup, on the main thread
 * that serves calls).
 */
export async function openLibraryOnceReady(app, browser, viewport) {
  const page = await browser.context.newPage();
  await page.setViewportSize(viewport);
  await page.goto(app.mainUrl);
  await page.locator('[data-screen="library"]').waitFor();
  await app.hostLine('the shortcuts registered', (line) => line.op === 'shortcut' && line.registered, 30_000);
  return page;
}
