import assert from 'node:assert/strict';
import { chmod, copyFile, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { executablePath, startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { waitFor } from './support/deadline.js';
import { openLibraryOnceReady } from './support/main_page.js';
import { chooseOption } from './support/select.js';
import { releaseArchive, startReleaseServer } from './support/release_server.js';
import { shoot as shootPage } from './support/screenshots.js';

// The release the stand-in server offers: a program that says how it was started, so that the
// restart into the installed update can be seen.
const SELF_REPORTING = '#!/bin/sh\nprintf "%s\\n" "$@" > "$VANTORIX_TEST_REPORT"\n';

describe('the settings screen with its shortcuts, About and the update banner', () => {
  let releases;
  let folder;
  let app;
  let browser;
  let page;
  const report = () => join(folder, 'report.txt');
  const shoot = (name) => shootPage(page, name);

  before(async () => {
    folder = await mkdtemp(join(tmpdir(), 'vantorix-update-e2e-'));
    // A copy of the build, which the update may replace; never the build itself.
    const copy = join(folder, 'vantorix');
    await copyFile(executablePath(), copy);
    await chmod(copy, 0o755);
    releases = await startReleaseServer({
      version: '9.0.0',
      notes: 'Faster exports.\nScrolling captures keep their shadows.',
      archive: releaseArchive(SELF_REPORTING),
    });
    app = await startApplication({ executable: copy, env: { ...releases.environment, VANTORIX_TEST_REPORT: report() } });
    browser = await startBrowser();
    page = await openLibraryOnceReady(app, browser, { width: 1280, height: 860 });
  });

  after(async () => {
    await browser?.close();
    await app?.stop();
    await releases?.close();
    if (folder !== undefined) await rm(folder, { recursive: true, force: true });
  });

  it('opens at the section the tray asks for', async () => {
    await app.control('tray-click', { id: 'settings' });
    await page.locator('[data-screen="settings"][data-open-section="general"]').waitFor();
    assert.equal(await page.locator('[data-settings-nav="general"]').getAttribute('aria-current'), 'true');
    await page.locator('[data-library-path]').getByText(app.libraryDir).waitFor();
    await shoot('settings-general');
  });

  it('keeps the recorder bar choices and the self-timer in the capture preferences', async () => {
    const prefs = join(app.home, '..', 'data', 'com.vantorix.desktop', 'capture-prefs.json');
    const stored = (key, expected) =>
      waitFor(`${key} in capture-prefs.json`, async () => {
        const text = await readFile(prefs, 'utf8').catch(() => null);
        const value = text === null ? undefined : JSON.parse(text).storage?.[key];
        return value !== undefined && expected(value) ? value : undefined;
      });
    const general = page.locator('[data-settings-section="general"]');
    await general.getByRole('button', { name: 'When Vantorix opens, show' }).click();
    await page.getByRole('menuitemradio', { name: 'Screenshot tools' }).click();
    await stored('vantorix-default-mode', (value) => value === 'screenshot');
    await general.getByRole('button', { name: 'When Vantorix opens, show' }, { hasText: 'Screenshot tools' }).waitFor();
    await shoot('settings-recorder-bar');

    await page.locator('[data-settings-nav="self-timer"]').click();
    const timer = page.locator('[data-settings-section="self-timer"]');
    await timer.getByRole('button', { name: 'Before recording' }).click();
    await page.getByRole('menuitemradio', { name: '10 s' }).click();
    assert.equal(JSON.parse(await stored('vantorix-self-timer', (value) => JSON.parse(value).record === 10)).record, 10);
    // Custom keeps a number field, read when it is left: an out-of-range entry is clamped then.
    await timer.getByRole('button', { name: 'Before a screenshot' }).click();
    await page.getByRole('menuitemradio', { name: 'Custom…' }).click();
    const seconds = timer.getByLabel('Before a screenshot, seconds');
    await seconds.fill('90');
    assert.equal(await seconds.inputValue(), '90');
    await seconds.blur();
    await stored('vantorix-self-timer', (value) => JSON.parse(value).screenshot === 60);
    assert.equal(await seconds.inputValue(), '60');
    await timer.scrollIntoViewIfNeeded();
    await shoot('settings-self-timer');
  });

  it('records a shortcut while the core has every shortcut suspended', async () => {
    await page.locator('[data-settings-nav="shortcuts"]').click();
    const row = page.locator('[data-shortcut-row="capture-area"]');
    const field = row.locator('[data-shortcut-recorder]');
    await field.scrollIntoViewIfNeeded();
    assert.equal(await field.textContent(), 'Alt+Super+Shift+3');
    const dropped = async () => (await app.hostLines()).filter((line) => line.op === 'shortcut' && line.registered === false).length;
    const droppedBefore = await dropped();
    await field.click();
    await row.getByText('Press keys…').waitFor();
    // Suspended: the host dropped every combination once more and registered none since.
    const lines = await waitFor('the suspension', async () => {
      const all = await app.hostLines();
      return (await dropped()) > droppedBefore ? all : undefined;
    });
    assert.equal(lines.at(-1).registered, false);
    await shoot('settings-shortcut-recording');
    await page.keyboard.press('Control+Alt+KeyK');
    await row.locator('[data-shortcut-recorder]', { hasText: 'Ctrl+Alt+K' }).waitFor();
    await app.hostLine('the new shortcut registered', (line) => line.op === 'shortcut' && line.accelerator === 'Ctrl+Alt+KeyK');
    assert.match(await readFile(join(app.home, '..', 'data', 'com.vantorix.desktop', 'shortcuts.json'), 'utf8'), /"captureArea": "Ctrl\+Alt\+KeyK"/);

    // A combination another action has is refused with the core's sentence; the field keeps its value.
    const screenField = page.locator('[data-shortcut-row="capture-screen"] [data-shortcut-recorder]');
    await screenField.click();
    await page.keyboard.press('Control+Alt+KeyK');
    await page.getByText('Capture area and Capture screen use the same shortcut').waitFor();
    assert.equal(await screenField.textContent(), 'Alt+Super+Shift+4');
    // Escape inside a recorder keeps the settings open.
    await screenField.click();
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('[data-screen="settings"]').count(), 1);
    await page.locator('[data-shortcut-settings]').scrollIntoViewIfNeeded();
    await shoot('settings-shortcuts');
  });

  it('keeps the keystroke choice in keystrokes.json and shows the badge controls only while keys are recorded', async () => {
    await page.locator('[data-settings-nav="keystrokes"]').click();
    const section = page.locator('[data-keystroke-settings]');
    const capture = section.locator('[data-select="keystroke-capture"]');
    await capture.scrollIntoViewIfNeeded();
    assert.equal(await capture.getAttribute('data-value'), 'off');
    assert.equal(await section.locator('[data-select="keystroke-theme"]').count(), 0);
    await chooseOption(page, capture, 'All keys');
    await section.getByText('Review the Keys track before sharing.', { exact: false }).waitFor();
    await chooseOption(page, section.locator('[data-select="keystroke-position"]'), 'Top');
    const stored = join(app.home, '..', 'data', 'com.vantorix.desktop', 'keystrokes.json');
    await waitFor('keystrokes.json to hold the choice', async () => {
      const text = await readFile(stored, 'utf8').catch(() => '');
      return /"capture": "all"/.test(text) && /"position": "top"/.test(text) ? text : undefined;
    });
    // X11 lets any client watch the keyboard: no notice asks for access.
    assert.equal(await section.locator('[data-input-monitoring]').count(), 0);
    await section.scrollIntoViewIfNeeded();
    await shoot('settings-keystrokes');
  });

  it('shows the version, checks for updates and announces the downloaded one', async () => {
    await app.control('tray-click', { id: 'check-updates' });
    await page.locator('[data-screen="settings"][data-open-section="about"]').waitFor();
    const about = page.locator('[data-about-section="ready"]');
    await about.waitFor({ timeout: 30_000 });
    await about.getByText('Version 0.1.1', { exact: true }).waitFor();
    await about.getByText('Version 9.0.0 is ready. Restart Vantorix to update.').waitFor();
    await about.getByText("What's new in 9.0.0").waitFor();
    const banner = page.locator('[data-update-banner="ready"]');
    assert.equal((await banner.textContent()).includes('Update available: version 9.0.0.'), true);
    assert.equal(await about.getByRole('button', { name: 'Check for updates' }).isDisabled(), true);
    await shoot('settings-about-ready');

    // Put off, the banner goes for this version only.
    await banner.getByRole('button', { name: 'Later' }).click();
    await banner.waitFor({ state: 'detached' });
  });

  it('installs the update over its executable and restarts into it with the same arguments', async () => {
    await page.locator('[data-about-section="ready"]').getByRole('button', { name: 'Restart to update' }).click();
    const exit = await waitFor('the restarted program to end', async () => (await Promise.race([app.exited, null])) ?? undefined, 30_000);
    assert.equal(exit.code, 0);
    const started = (await readFile(report(), 'utf8')).trim().split('\n');
    assert.equal(started[0], '--headless');
    assert.equal(started[1], '--host-log');
    assert.equal(await readFile(join(folder, 'vantorix'), 'utf8'), SELF_REPORTING);
  });
});
