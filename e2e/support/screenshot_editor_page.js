import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { waitFor } from './deadline.js';
import { PlayedLibraryWindow } from './library_window.js';

/** The renderer at its fixed address in the embedded interface. */
export const RENDERER = '/assets/screenshot_renderer.js';

/**
 * A real screenshot for the editor: the library window itself as Chromium draws it at 1440 × 900,
 * saved into the library's Screenshots folder under the capture's own name.
 */
export async function writeRealScreenshot(context, app, name) {
  const page = await context.newPage();
  await page.setViewportSize({ width: 1440, height: 900 });
  await page.goto(app.mainUrl);
  await page.getByRole('button', { name: /Record/ }).first().waitFor();
  const folder = join(app.libraryDir, 'Screenshots');
  await mkdir(folder, { recursive: true });
  const path = join(folder, name);
  await writeFile(path, await page.screenshot({ type: 'png' }));
  await page.close();
  return path;
}

/**
 * Opens the editor for `path` as the library would, and loads the editor window's address in a
 * page of the window's content size. Answers the page, the window's created line and the played
 * library window that asked.
 */
export async function openEditorWindow(context, app, path) {
  const library = await PlayedLibraryWindow.open(app.mainUrl);
  const createdBefore = (await app.hostLines()).filter((line) => line.op === 'create' && line.label === 'screenshot-editor').length;
  await library.invoke('open_screenshot_editor', { path });
  const line = await waitForCreated(app, createdBefore);
  const page = await context.newPage();
  await page.setViewportSize({ width: Math.round(line.width), height: Math.round(line.height) });
  await page.goto(line.url);
  await page.locator('[data-screenshot-editor]').waitFor({ timeout: 60_000 });
  return { page, line, library };
}

function waitForCreated(app, before) {
  return waitFor('the screenshot editor window', async () => {
    const lines = (await app.hostLines()).filter((line) => line.op === 'create' && line.label === 'screenshot-editor');
    return lines.length > before ? lines.at(-1) : undefined;
  }, 30_000);
}

export async function writeDesktopFolder(app) {
  const desktop = join(app.home, 'Desktop');
  await mkdir(desktop, { recursive: true });
  return desktop;
}
