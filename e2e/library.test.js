import assert from 'node:assert/strict';
import { access, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { shoot as shootPage } from './support/screenshots.js';
import { waitFor } from './support/deadline.js';
import { writeProject } from './support/library_fixture.js';

// The web application a new installation is connected to; a shared project lives there.
const WEB_APPLICATION = 'https://app.vantorix.com';
const HOUR = 3_600_000;
const DAY = 24 * HOUR;

const IDS = {
  review2: '1a2b3c4d-0000-4000-8000-000000000002',
  review10: '1a2b3c4d-0000-4000-8000-000000000010',
  failed: '1a2b3c4d-0000-4000-8000-0000000000fa',
  importing: '1a2b3c4d-0000-4000-8000-0000000000e1',
  shared: '1a2b3c4d-0000-4000-8000-0000000000c1',
};

describe('the library screen', () => {
  let app;
  let browser;
  let page;

  const shoot = (name) => shootPage(page, name);
  const titlesShown = () => page.locator('[data-library-item] [data-item-title]').allTextContents();
  const waitForTitles = (expected) =>
    waitFor(`the library to show ${JSON.stringify(expected)}`, async () => {
      const titles = await titlesShown();
      return JSON.stringify(titles) === JSON.stringify(expected) ? titles : undefined;
    });
  const search = (text) => page.locator('[data-workspace-search]').fill(text);
  const choose = async (menuButton, entry) => {
    await page.getByRole('button', { name: menuButton, exact: true }).click();
    await page.getByRole('menuitemradio', { name: entry, exact: true }).click();
  };
  const options = async (title) => {
    await page.getByRole('button', { name: `Options for ${title}`, exact: true }).click();
    const menu = page.getByRole('menu', { name: 'Item options' });
    await menu.waitFor();
    return menu;
  };

  before(async () => {
    app = await startApplication();
    browser = await startBrowser();
    page = await browser.context.newPage();
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.goto(app.mainUrl);
    await page.locator('[data-screen="library"]').waitFor();
  });

  after(async () => {
    await browser?.close();
    await app?.stop();
  });

  // The library's listing answers once the setup has made the library folder.
  it('greets an empty library', async () => {
    await page.getByText('Nothing here yet').waitFor();
    assert.equal(await page.locator('[data-screen="library"] h1').textContent(), 'Library');
    assert.equal(await page.getByText('0 items').count(), 1);
    await shoot('library-empty');
  });

  it('lists the projects of the library folder, newest first, when the window gains focus', async () => {
    const now = Date.now();
    await writeProject(app.libraryDir, IDS.review2, { title: 'Quarterly review 2', createdAt: now - 2 * DAY, durationMs: 2000, width: 640, height: 360 }, 'testsrc2');
    await writeProject(app.libraryDir, IDS.review10, { title: 'Quarterly review 10', createdAt: now - 3 * HOUR, durationMs: 2000, width: 640, height: 360 }, 'smptehdbars');
    await writeProject(app.libraryDir, IDS.failed, {
      title: 'Onboarding walkthrough',
      createdAt: now - 40 * DAY,
      status: 'failed',
      failure: 'Could not copy /home/me/Videos/walkthrough.mov: No such file or directory',
    });
    await writeProject(app.libraryDir, IDS.importing, { title: 'Product demo', createdAt: now - 5 * 60_000, status: 'importing' });
    await writeProject(
      app.libraryDir,
      IDS.shared,
      {
        title: 'Launch teaser',
        createdAt: now - 6 * DAY,
        durationMs: 2000,
        editRevision: 3,
        cloud: { videoId: 'k97shared', shareUrl: `${WEB_APPLICATION}/s/k97shared`, server: WEB_APPLICATION, editRevision: 2, uploadedAt: now - 5 * DAY },
        versions: [{ id: 'v-teaser01', name: 'Vertical', kind: 'version', order: 1, editState: null, zoomEffects: [], editRevision: 0, createdAt: now, updatedAt: now }],
      },
      'mandelbrot',
    );
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await waitForTitles(['Product demo', 'Quarterly review 10', 'Quarterly review 2', 'Launch teaser', 'Onboarding walkthrough']);
    await page.getByText('5 items').waitFor();
    await page.locator('[data-library-view="all"]').getByText('5').waitFor();
    // Each ready video shows its frame at half a second.
    await page.waitForFunction(() => [...document.querySelectorAll('[data-library-item] video')].every((video) => video.readyState >= 2 && video.videoWidth > 0));
    await shoot('library-grid');
  });

  it('marks a failed project, which cannot be opened, and an importing one', async () => {
    const failed = page.locator(`[data-library-item="video:${IDS.failed}"]`);
    assert.ok(await failed.getByRole('button', { name: 'Open Onboarding walkthrough' }).first().isDisabled());
    await failed.locator('[data-status-sign="failed"]').hover();
    const tip = page.getByRole('tooltip');
    await tip.waitFor();
    assert.equal(await tip.textContent(), 'Could not copy /home/me/Videos/walkthrough.mov: No such file or directory');
    await page.mouse.move(10, 890);
    await page.locator(`[data-library-item="video:${IDS.importing}"]`).getByText('Importing…').waitFor();
    assert.equal(await page.locator(`[data-library-item="video:${IDS.shared}"] [data-status-sign="unsynced"]`).count(), 1);
  });

  it('searches, sorts by name with numbers in order, and filters by location and tab', async () => {
    await search('quarterly');
    await waitForTitles(['Quarterly review 10', 'Quarterly review 2']);
    await choose('Sort', 'Name (A–Z)');
    await waitForTitles(['Quarterly review 2', 'Quarterly review 10']);
    await search('');
    await waitForTitles(['Launch teaser', 'Onboarding walkthrough', 'Product demo', 'Quarterly review 2', 'Quarterly review 10']);
    await choose('Location', 'On Vantorix');
    await waitForTitles(['Launch teaser']);
    await choose('Location', 'Everywhere');
    await search('nothing like this');
    await page.getByText('Nothing matches').waitFor();
    await search('');
    await page.getByRole('tab', { name: /^Videos/ }).click();
    assert.equal(await page.getByRole('tab', { name: /^Videos/ }).textContent(), 'Videos5');
    await waitForTitles(['Launch teaser', 'Onboarding walkthrough', 'Product demo', 'Quarterly review 2', 'Quarterly review 10']);
    // The choices outlive the window.
    await page.reload();
    await waitForTitles(['Launch teaser', 'Onboarding walkthrough', 'Product demo', 'Quarterly review 2', 'Quarterly review 10']);
    assert.equal(await page.getByRole('tab', { name: /^Videos/ }).getAttribute('aria-selected'), 'true');
    await page.getByRole('tab', { name: 'All', exact: true }).click();
  });

  it('opens the import dialog from the library actions', async () => {
    await page.getByRole('button', { name: 'More library actions' }).click();
    await page.getByRole('menuitem', { name: 'Import a video…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Import a video' });
    await dialog.getByText('MP4, MOV or WebM').waitFor();
    assert.ok(await dialog.getByRole('button', { name: 'Import' }).isDisabled());
    await shoot('import-dialog');
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
  });

  it('shows the list layout', async () => {
    await page.getByRole('button', { name: 'List view' }).click();
    await page.locator('ul.divide-y [data-library-item]').first().waitFor();
    await page.waitForFunction(() => [...document.querySelectorAll('[data-library-item] video')].every((video) => video.readyState >= 2));
    await shoot('library-list');
    await page.getByRole('button', { name: 'Grid view' }).click();
  });

  it('opens the item menu with its chips and the versions', async () => {
    const menu = await options('Launch teaser');
    const chips = await menu.locator('[data-item-chips] span').allTextContents();
    assert.deepEqual(chips.slice(0, 3), ['On Vantorix', 'Changes not synced', '2 versions']);
    const entries = await menu.getByRole('menuitem').allTextContents();
    assert.deepEqual(entries, [
      'Open',
      'Share…',
      'Copy ID',
      'Rename',
      'Versions (2)',
      'Add to client workspace',
      'Request a review',
      'Export',
      'Update on Vantorix',
      'Open on Vantorix',
      'Show in folder',
      'Move to Trash',
    ]);
    await menu.getByRole('menuitem', { name: 'Versions (2)' }).hover();
    await page.getByRole('menu', { name: 'Versions' }).waitFor();
    await shoot('library-item-menu');
    await page.getByRole('menu', { name: 'Versions' }).getByRole('menuitem', { name: 'Vertical' }).click();
    await page.locator('[data-screen="editor"]').waitFor();
    await page.reload();
    await page.locator('[data-screen="library"]').waitFor();
  });

  it('opens a ready project and renames one', async () => {
    await page.getByRole('button', { name: 'Open Quarterly review 2' }).first().click();
    await page.locator('[data-screen="editor"]').waitFor();
    await page.reload();
    await page.locator('[data-screen="library"]').waitFor();
    const menu = await options('Quarterly review 2');
    await menu.getByRole('menuitem', { name: 'Rename' }).click();
    const dialog = page.getByRole('dialog', { name: 'Rename recording' });
    await dialog.getByLabel('Name').fill('  Quarterly review, final  ');
    await dialog.getByRole('button', { name: 'Rename' }).click();
    await page.getByText('Renamed', { exact: true }).waitFor();
    await page.getByRole('button', { name: 'Open Quarterly review, final' }).first().waitFor();
    const record = JSON.parse(await readFile(join(app.libraryDir, `${IDS.review2}.vantorix`, 'project.json'), 'utf8'));
    assert.equal(record.title, 'Quarterly review, final');
  });

  it('moves a project to the Trash after asking', async () => {
    const menu = await options('Onboarding walkthrough');
    await menu.getByRole('menuitem', { name: 'Move to Trash' }).click();
    const dialog = page.getByRole('alertdialog');
    assert.equal(await dialog.getByRole('heading').textContent(), 'Move “Onboarding walkthrough” to the Trash?');
    await dialog.getByRole('button', { name: 'Move to Trash' }).click();
    await page.getByText('Moved to the Trash').waitFor();
    await waitFor('the card to go', async () => ((await page.locator(`[data-library-item="video:${IDS.failed}"]`).count()) === 0 ? true : undefined));
    await assert.rejects(access(join(app.libraryDir, `${IDS.failed}.vantorix`)));
  });
});
