import { startApplication } from './application.js';
import { startBrowser } from './browser.js';

/**
 * The headless application with its main window open in a fresh Chromium; `close` ends both. A
 * failure half-way cleans up what was started.
 */
export async function openMainPage(options) {
  const app = await startApplication(options);
  let browser;
  try {
    browser = await startBrowser();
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
