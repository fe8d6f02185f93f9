import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { waitFor } from './support/deadline.js';
import { makeVideo } from './support/media.js';
import { shoot as shootPage } from './support/screenshots.js';

describe('the versions of a recording in the editor', () => {
  let app;
  let browser;
  let page;
  let id;
  const shoot = (name) => shootPage(page, name);
  const project = async () => JSON.parse(await readFile(join(app.libraryDir, `${id}.vantorix`, 'project.json'), 'utf8'));
  // The first project.json that `holds` accepts, waited for: the menu answers before the file may show it.
  const projectWhere = (what, holds) =>
    waitFor(what, async () => {
      const record = await project();
      return holds(record) ? record : undefined;
    });
  const versionsButton = () => page.getByRole('button', { name: 'Versions of this recording' });

  before(async () => {
    app = await startApplication();
    browser = await startBrowser();
    page = await browser.context.newPage();
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.goto(app.mainUrl);
    await page.getByText('Nothing here yet').waitFor();
    const video = join(app.home, 'Team update.mp4');
    await makeVideo(video, { size: '640x360', seconds: 4 });
    await app.control('file-drop', { label: 'main', type: 'drop', paths: [video] });
    await page.getByRole('dialog', { name: 'Import a video' }).getByRole('button', { name: 'Import', exact: true }).click();
    const editor = page.locator('[data-screen="editor"]');
    await editor.waitFor({ timeout: 120_000 });
    id = await editor.getAttribute('data-project-id');
  });

  after(async () => {
    await browser?.close();
    await app?.stop();
  });

  it('makes a version from Main and opens it', async () => {
    await versionsButton().click();
    const menu = page.getByRole('menu', { name: 'Versions' });
    await menu.getByText('Current version').waitFor();
    await shoot('versions-menu');
    await menu.getByRole('menuitem', { name: /^New version from / }).click();
    await page.getByText('Version made').waitFor();
    const record = await projectWhere('the new version in project.json', (r) => (r.versions ?? []).length === 1);
    assert.equal(record.versions[0].name, 'Main copy');
    await versionsButton().filter({ hasText: 'Main copy' }).waitFor();
  });

  it('renames the open version', async () => {
    await versionsButton().click();
    await page.getByRole('menuitem', { name: 'Rename version' }).click();
    const dialog = page.getByRole('dialog', { name: 'Rename version' });
    await dialog.getByLabel('Version name').fill('Short cut');
    await dialog.getByRole('button', { name: 'Rename' }).click();
    await dialog.waitFor({ state: 'detached' });
    const record = await projectWhere('the new name in project.json', (r) => r.versions?.[0]?.name === 'Short cut');
    assert.equal(record.versions.length, 1);
  });

  it('sets the version as the default, refuses a clip shorter than half a second, and deletes the version', async () => {
    await versionsButton().click();
    await page.getByRole('menuitem', { name: 'Manage versions…' }).click();
    const manage = page.getByRole('dialog', { name: 'Manage versions' });
    const versionId = (await project()).versions[0].id;
    await manage.getByRole('button', { name: 'Set as default (plays on the video’s link)' }).click();
    await projectWhere('the default in project.json', (r) => r.defaultVersionId === versionId);
    await shoot('versions-manage');

    await manage.getByRole('button', { name: 'Create clip…' }).click();
    const clip = page.getByRole('dialog', { name: 'Create clip' });
    await clip.getByLabel('Starts at (seconds)').fill('1');
    await clip.getByLabel('Ends at (seconds)').fill('1.2');
    await clip.getByText(/^At least 0\.5 seconds, inside the recording/).waitFor();
    assert.equal(await clip.getByRole('button', { name: 'Create clip' }).isDisabled(), true);
    await shoot('versions-short-clip');
    await clip.getByRole('button', { name: 'Cancel' }).click();
    await clip.waitFor({ state: 'detached' });

    await versionsButton().click();
    await page.getByRole('menuitem', { name: 'Manage versions…' }).click();
    await manage.getByRole('button', { name: 'Delete Short cut' }).click();
    const confirm = page.getByRole('alertdialog', { name: 'Delete Short cut?' });
    await confirm.getByRole('button', { name: 'Delete version' }).click();
    const record = await projectWhere('no version left in project.json', (r) => (r.versions ?? []).length === 0);
    assert.equal(record.defaultVersionId, undefined);
  });
});
