import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { waitFor } from './support/deadline.js';
import { openLibraryOnceReady } from './support/main_page.js';
import { startDesktopSession } from './support/desktop_session.js';
import { writeRecording } from './support/editor_fixture.js';
import { invokeAsWindow, openInEditor } from './support/editor_page.js';
import { openEditorWindow, writeRealScreenshot } from './support/screenshot_editor_page.js';

const PROJECT = '5a1c2e3f-4b5d-4e6f-8a7b-9c0d1e2f3a4b';

// What the reference platform calls its places and draws as key caps; none exists on this desktop.
// "Mac apps" and "iPhone" stay in export notes (where a file plays), so the export page is not walked.
const MAC_WORDS =
  /this Mac|your Mac|the Mac app|macOS|Finder|menu bar|the Dock|System Settings|Privacy & Security|Input Monitoring|Screen Recording|Screen & System Audio|Keychain|Retina|\bCmd\b|[⌘⌥⌃⇧↩⌫⌦⎋⇥⇞⇟⌤]/;

/** Everything a person reads on the page: its text, titles and accessible names. */
function pageTexts(page) {
  return page.evaluate(() => [
    document.body.innerText,
    ...[...document.querySelectorAll('[title]')].map((element) => element.getAttribute('title')),
    ...[...document.querySelectorAll('[aria-label]')].map((element) => element.getAttribute('aria-label')),
    ...[...document.querySelectorAll('input[placeholder], textarea[placeholder]')].map((element) => element.getAttribute('placeholder')),
  ]);
}

/**
 * The tips of the page's tooltip triggers: each opens on focus, so every trigger is focused in
 * turn and its tip read once it shows.
 */
async function tooltipTexts(page) {
  const triggers = page.locator('[data-state="closed"]:not([aria-haspopup]):not([role="tab"]):not([role="radio"]):not([role="switch"]):not([role="checkbox"])');
  const tips = [];
  const count = Math.min(await triggers.count(), 60);
  for (let index = 0; index < count; index += 1) {
    const trigger = triggers.nth(index);
    if (!(await trigger.isVisible().catch(() => false))) continue;
    await trigger.focus().catch(() => undefined);
    const tip = page.locator('[role="tooltip"]').first();
    // Not every closed element is a tooltip trigger: a short deadline tells them apart. The tip is
    // read in the same wait, as a tip may close again before a second look finds it.
    const text = await tip.textContent({ timeout: 400 }).catch(() => null);
    if (text !== null) tips.push(text);
    await trigger.evaluate((element) => element.blur()).catch(() => undefined);
  }
  return tips;
}

async function assertLinuxWords(page, where, { tooltips = true } = {}) {
  const texts = [...(await pageTexts(page)), ...(tooltips ? await tooltipTexts(page) : [])];
  const found = texts.filter((text) => typeof text === 'string' && MAC_WORDS.test(text)).map((text) => text.match(MAC_WORDS)[0]);
  assert.deepEqual(found, [], `${where} shows macOS words: ${found.join(', ')}`);
  return texts;
}

describe('every screen names Linux places and keys', () => {
  let session;
  let app;
  let browser;
  let page;

  before(async () => {
    session = await startDesktopSession();
    app = await startApplication({ env: session.env });
    await writeRecording(app.libraryDir, PROJECT, { title: 'Linux walkthrough' });
    browser = await startBrowser();
    page = await openLibraryOnceReady(app, browser, { width: 1440, height: 900 });
  });

  after(async () => {
    await browser?.close();
    await app?.stop();
    await session?.stop();
  });

  it('walks the library, its menus, the import dialog and the Screenshots tab', async () => {
    await page.getByText('Linux walkthrough').first().waitFor();
    await assertLinuxWords(page, 'the library');
    await page.getByRole('button', { name: 'More ways to capture' }).click();
    const capture = page.getByRole('menu', { name: 'Capture', exact: true });
    await capture.waitFor();
    // The hints are the host's registrations in Linux words, not typed glyphs.
    await capture.getByText('Do the task: each click becomes a step (Alt+Super+Shift+8)').waitFor();
    await capture.getByText('Area, window or screen (Alt+Super+Shift+3)').waitFor();
    await assertLinuxWords(page, 'the capture menu', { tooltips: false });
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: 'Options for Linux walkthrough', exact: true }).click();
    const item = page.getByRole('menu', { name: 'Item options' });
    await item.getByRole('menuitem', { name: 'Show in folder' }).waitFor();
    await assertLinuxWords(page, 'the item menu', { tooltips: false });
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: 'More library actions' }).click();
    await page.getByRole('menuitem', { name: 'Show library folder' }).waitFor();
    await assertLinuxWords(page, 'the library actions', { tooltips: false });
    await page.getByRole('menuitem', { name: 'Import a video…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Import a video' });
    await dialog.getByRole('tab', { name: 'From this computer' }).waitFor();
    await assertLinuxWords(page, 'the import dialog', { tooltips: false });
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await page.getByRole('tab', { name: 'Screenshots' }).click();
    await page.getByText('Choose New recording → Take a screenshot, or press Alt+Super+Shift+3. Upload one to get its share link.').waitFor();
    await assertLinuxWords(page, 'the Screenshots tab');
    await page.getByRole('tab', { name: 'All', exact: true }).click();
  });

  it('walks every settings section, and each shortcut field shows what the host registered', async () => {
    await app.control('tray-click', { id: 'settings' });
    await page.locator('[data-screen="settings"]').waitFor();
    const sections = await page.locator('[data-settings-nav]').evaluateAll((rows) => rows.map((row) => row.dataset.settingsNav));
    assert.ok(sections.length >= 10, sections.join());
    for (const id of sections) {
      await page.locator(`[data-settings-nav="${id}"]`).click();
      await page.locator(`[data-settings-section="${id}"]`).waitFor();
    }
    await assertLinuxWords(page, 'the settings');
    const registered = new Map(
      (await app.hostLines()).filter((line) => line.op === 'shortcut' && line.registered).map((line) => [line.accelerator, line]),
    );
    const shown = await page.locator('[data-shortcut-row]').evaluateAll((rows) =>
      rows.map((row) => [row.dataset.shortcutRow, row.querySelector('[data-shortcut-recorder]')?.textContent]),
    );
    const expected = {
      'toggle-recorder': ['Cmd+Shift+Digit2', 'Super+Shift+2'],
      'capture-area': ['Alt+Cmd+Shift+Digit3', 'Alt+Super+Shift+3'],
      'capture-screen': ['Alt+Cmd+Shift+Digit4', 'Alt+Super+Shift+4'],
      record: ['Alt+Cmd+Shift+Digit5', 'Alt+Super+Shift+5'],
      'capture-sop': ['Alt+Cmd+Shift+Digit8', 'Alt+Super+Shift+8'],
    };
    for (const [action, [accelerator, words]] of Object.entries(expected)) {
      assert.deepEqual(shown.find(([row]) => row === action), [action, words]);
      assert.ok([...registered.keys()].some((text) => text?.replace(/CmdOrCtrl|Cmd/, 'Super') === accelerator.replace('Cmd', 'Super')),
        `${accelerator} registered: ${[...registered.keys()].join(', ')}`);
    }
  });

  it('walks the editor and its shortcut sheet', async () => {
    await openInEditor(page, PROJECT);
    const texts = await assertLinuxWords(page, 'the editor');
    assert.ok(texts.includes('Show project folder'), 'the folder button names the folder, not a file manager');
    // The tips are read too, not only the attributes.
    assert.ok((await tooltipTexts(page)).length > 0, 'the editor tips are read');
    await page.locator('[data-tool="select"]').click();
    await page.keyboard.press('Shift+Slash');
    const sheet = page.getByRole('dialog', { name: 'Keyboard shortcuts' });
    await sheet.waitFor();
    const undo = sheet.locator('[data-shortcut-group="Editing"] kbd');
    assert.deepEqual((await undo.allTextContents()).slice(0, 4), ['Ctrl+Z', 'Ctrl+Shift+Z', 'Ctrl+Y', 'Ctrl+S']);
    await assertLinuxWords(page, 'the shortcut sheet', { tooltips: false });
    await page.keyboard.press('Escape');
  });

  it("walks the recorder bar's two faces and the area picker", async () => {
    const created = await app.hostLine('the recorder bar', (line) => line.op === 'create' && line.label === 'recorder');
    const bar = await browser.context.newPage();
    await bar.setViewportSize({ width: created.width, height: created.height });
    await bar.goto(created.url);
    await bar.locator('[data-face="record"]').waitFor();
    await assertLinuxWords(bar, 'the video face');
    await bar.getByRole('radio', { name: 'Screenshot' }).click();
    await bar.locator('[data-face="screenshot"]').waitFor();
    await assertLinuxWords(bar, 'the screenshot face');
    await bar.getByRole('button', { name: 'Recording' }).click();
    await bar.locator('[data-face="record"]').waitFor();
    const pickers = (await app.hostLines()).filter((line) => line.op === 'create' && line.label.startsWith('area-picker-')).length;
    await bar.getByRole('button', { name: 'Area', exact: true }).click();
    const picker = await waitFor('an area picker', async () => {
      const lines = (await app.hostLines()).filter((line) => line.op === 'create' && line.label.startsWith('area-picker-'));
      return lines.length > pickers ? lines.at(-1) : undefined;
    });
    const area = await browser.context.newPage();
    await area.setViewportSize({ width: 1280, height: 800 });
    await area.goto(picker.url);
    await area.locator('[data-hint]').first().waitFor();
    await area.mouse.move(300, 200);
    await area.mouse.down();
    await area.mouse.move(700, 500, { steps: 6 });
    await area.mouse.up();
    await area.locator('[data-confirm-bar]').waitFor();
    assert.match(await area.locator('[data-confirm-bar] kbd').first().textContent(), /^Enter$/);
    await assertLinuxWords(area, 'the area picker');
    await area.keyboard.press('Escape');
    await area.close();
    await bar.close();
  });

  it('walks the screenshot editor', async () => {
    const path = await writeRealScreenshot(browser.context, app, 'Linux words.png');
    const { page: editor } = await openEditorWindow(browser.context, app, path);
    await assertLinuxWords(editor, 'the screenshot editor');
    await editor.close();
  });

  it('walks the SOP panel at its accessibility step', async () => {
    const state = await invokeAsWindow(page, 'start_sop_capture', { withoutAccessibility: false });
    assert.equal(state.phase, 'permission');
    const created = await app.hostLine('the pill', (line) => line.op === 'create' && line.label === 'sop-pill');
    const pill = await browser.context.newPage();
    await pill.setViewportSize({ width: created.width, height: created.height });
    await pill.goto(created.url);
    await pill.locator('[data-sop-pill="setup"]').waitFor();
    await pill.getByRole('button', { name: 'Open Settings' }).waitFor();
    await pill.getByText('Or press Alt+Super+Shift+8 again to capture without it', { exact: false }).waitFor();
    await assertLinuxWords(pill, 'the SOP panel');
    await invokeAsWindow(page, 'discard_sop_capture', {});
    await pill.close();
  });
});
