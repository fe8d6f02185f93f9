import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { access, mkdtemp, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { waitFor } from './support/deadline.js';
import { invokeAsWindow } from './support/editor_page.js';
import { FRAME_QUERIES } from './support/frame_queries.js';
import { startGuideSite } from './support/guide_site.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';
import { attachSyncBackend } from './support/sync_backend.js';
import { startXvfb } from './support/xvfb.js';

const run = promisify(execFile);
const exists = (path) => access(path).then(() => true, () => false);
// The white window of another program that the user clicks in, on the black desktop of Xvfb.
const TARGET = { x: 200, y: 200, width: 240, height: 160 };

describe('a captured guide on its whole road: reviewed, exported, uploaded, edited on Vantorix, shared and published', () => {
  let xvfb;
  let target;
  let cloud;
  let site;
  let sync;
  let main;
  let page;
  let id;
  let sopId;
  let bundle;

  const xdotool = (...args) => run('xdotool', args, { env: { ...process.env, DISPLAY: xvfb.display } });
  const invoke = (command, args = {}) => invokeAsWindow(page, command, args);
  const draft = () => invoke('get_sop_draft', { id });
  const review = () => page.locator('[data-screen="sop"]');
  const editor = () => page.locator('[data-screen="guide"]');
  const called = (path) => site.calls.filter(([name]) => name === path).map(([, args]) => args);
  const savedStatus = (screen) => waitFor('the editor to save', async () => ((await screen.locator('[data-save-status]').getAttribute('data-save-status')) === 'saved' ? true : undefined));
  const toast = (text) => page.locator('[data-sonner-toast]').getByText(text, { exact: true }).first().waitFor();
  const stored = () => site.guides.get(sopId);

  before(async () => {
    xvfb = await startXvfb({ width: 800, height: 600 });
    cloud = await startCloudStandIns({ sessionMode: true });
    site = await startGuideSite(cloud);
    cloud.state.guidePages = true;
    sync = attachSyncBackend(cloud.backend.server, {
      accepts: (token) => cloud.state.issued.includes(token),
      queries: { ...FRAME_QUERIES, ...site.queries },
      mutations: site.mutations,
      actions: site.actions,
    });
    site.changed = () => sync.refresh();
    main = await openSignedInMainPage(cloud, { width: 1280, height: 900, env: { DISPLAY: xvfb.display, ...site.environment } });
    page = main.page;
    await main.played.invoke('save_settings', { settings: { webUrl: cloud.web.url, convexUrl: cloud.backend.url, organizations: false } });
    await page.reload();
    target = spawn('xev', ['-geometry', `${TARGET.width}x${TARGET.height}+${TARGET.x}+${TARGET.y}`, '-name', 'target'], {
      env: { ...process.env, DISPLAY: xvfb.display },
      stdio: 'ignore',
    });
    await waitFor('the window to click in', async () => ((await xdotool('search', '--name', 'target').catch(() => null))?.stdout.trim() ? true : undefined));
    await page.locator('[data-screen="library"]').waitFor();
  });

  after(async () => {
    target?.kill('SIGTERM');
    sync?.close();
    await main?.close();
    await site?.close();
    await cloud?.close();
    await xvfb?.stop();
  });

  it('captures two clicks, reviews them in the SOP tab and saves the edits with revisions', async () => {
    await invoke('start_sop_capture', { withoutAccessibility: true });
    for (const [n, [x, y]] of [[260, 240], [380, 330]].entries()) {
      await xdotool('mousemove', String(x), String(y), 'click', '1');
      await waitFor(`step ${n + 1}`, async () => ((await invoke('sop_capture_state')).stepCount === n + 1 ? true : undefined));
    }
    id = await invoke('finish_sop_capture');
    await review().waitFor();
    await savedStatus(review());
    // The draft is in the library's SOP tab, and opens from there into the review.
    await review().getByRole('button', { name: 'Library' }).click();
    await page.locator('[data-screen="library"]').waitFor();
    await page.getByRole('tab', { name: /^SOPs/ }).click();
    const card = page.locator(`[data-library-item="sop:${id}"]`);
    await card.getByRole('button', { name: /^Options for / }).click();
    await page.getByRole('menuitem', { name: 'Open the review' }).click();
    await review().waitFor();
    await review().getByLabel('SOP title').fill('Road guide');
    await review().locator('li[data-step-id]').first().locator('button[title^="Click to edit"]').first().click();
    await review().getByLabel('Step 1 text').fill('Click the **white** window');
    await review().getByLabel('Step 1 text').press('Enter');
    await savedStatus(review());
    // The account's recording becomes the guide's main video.
    site.knownVideos.add('vidRoad');
    await review().getByRole('button', { name: 'Add a video' }).click();
    await page.locator('[data-video-choices]').getByRole('button', { name: 'Main video: Recording vidRoad' }).click();
    await review().locator('[data-video-section]').getByText('Main').waitFor();
    await savedStatus(review());
    const saved = await draft();
    assert.deepEqual(saved.document.blocks[0].video, { startMs: 0, videoId: 'vidRoad', shareUrl: `${cloud.web.url}/v/vidRoad` });
    assert.equal(saved.document.title, 'Road guide');
    assert.equal(saved.document.blocks[1].text, 'Click the **white** window');
    assert.ok(saved.revision >= 2, `revision ${saved.revision}`);
    await shoot(page, 'guide-road-review');
  });

  it('exports a bundle that reads back with the same document and images', async () => {
    const folder = await mkdtemp(join(main.app.libraryDir, 'road-'));
    const path = join(folder, 'road.zip');
    bundle = path;
    await main.app.control('dialog-answer', { paths: [path] });
    await review().getByRole('button', { name: 'Export' }).click();
    await page.locator('[data-sop-export]').getByRole('button', { name: /^Vantorix guide file/ }).click();
    await waitFor('the bundle', async () => ((await exists(path)) ? true : undefined));
    const { document, assetsDir } = await draft();
    const readBack = await page.evaluate(async (file) => {
      const { read_guide_file } = await import('/assets/guide_document.js');
      const { browserNetwork, create_window_client } = await import('/assets/window_client.js');
      const { bridge } = create_window_client(location.href, browserNetwork());
      const read = await read_guide_file(await (await fetch(bridge.convertFileSrc(file))).blob());
      const images = {};
      for (const [assetId, inside] of Object.entries(read.envelope.assets)) images[assetId] = [...(read.files.get(read.folder + inside) ?? [])];
      return { document: read.envelope.document, images };
    }, path);
    assert.deepStrictEqual(readBack.document, document);
    for (const [assetId, bytes] of Object.entries(readBack.images)) {
      assert.deepEqual(Buffer.from(bytes), await readFile(join(assetsDir, `${assetId}.png`)), assetId);
    }
    assert.equal(Object.keys(readBack.images).length, 2);
  });

  it('uploads the draft with every image and shows its cloud copy as not published', async () => {
    await review().locator('[data-cloud-upload]').click();
    await toast('Uploaded to Vantorix');
    [sopId] = site.guides.keys();
    assert.equal(called('sops:registerAsset').length, 2);
    assert.equal(stored().document.title, 'Road guide');
    const cloudIds = stored().document.blocks.filter((block) => block.kind === 'step').map((block) => block.image.assetId);
    assert.deepEqual(cloudIds.sort(), [...stored().assets.keys()].sort(), 'every step names an uploaded image');
    await review().locator('[data-publish-status]').getByText('On Vantorix: Not published yet').waitFor();
    await shoot(page, 'guide-road-uploaded');
  });

  it('opens the cloud copy in the guide screen with its images through the core, and saves edits on its revision', async () => {
    await review().getByRole('button', { name: 'Open', exact: true }).click();
    await editor().waitFor();
    const images = editor().locator('li[data-step-id] img');
    await waitFor('both cloud images', async () => {
      const widths = await images.evaluateAll((all) => all.map((img) => (img.complete ? img.naturalWidth : 0)));
      return widths.length === 2 && widths.every((w) => w === 800) ? true : undefined;
    });
    assert.ok(site.imageRequests.length >= 2, 'the images came from the signed storage');
    assert.ok(
      await images.first().evaluate((img) => img.src.startsWith('blob:')),
      'the page never loads a storage address itself',
    );
    const before = stored().revision;
    await editor().getByLabel('SOP title').fill('Road guide on Vantorix');
    await savedStatus(editor());
    assert.equal(stored().document.title, 'Road guide on Vantorix');
    assert.deepEqual(called('sops:save').at(-1), { sopId, document: stored().document, expectedRevision: before, force: false });
    await editor().getByText('Saved on Vantorix').waitFor();
    await shoot(page, 'guide-road-cloud-editor');
  });

  it('refuses a save over a change made elsewhere with the banner, then keeps the user’s edit on request', async () => {
    // Another tab saved in the meantime: the revision this editor holds is behind.
    stored().revision += 1;
    await editor().getByLabel('SOP title').fill('Mine wins');
    await editor().locator('[data-banner="conflict"]').waitFor();
    assert.equal(stored().document.title, 'Road guide on Vantorix', 'nothing was overwritten');
    await shoot(page, 'guide-road-conflict');
    await editor().getByRole('button', { name: 'Keep my changes' }).click();
    await editor().locator('[data-banner="conflict"]').waitFor({ state: 'detached' });
    assert.equal(stored().document.title, 'Mine wins');
    assert.equal(called('sops:save').at(-1).force, true);
  });

  it('shares the guide by link with a password, then publishes a version with a note', async () => {
    await editor().getByRole('button', { name: 'Share' }).click();
    const share = page.locator('[data-guide-share]');
    await share.getByRole('radio', { name: /^Anyone with the link No sign-in/ }).waitFor();
    assert.equal(await share.getByRole('radio', { name: /Anyone with the link and password/ }).isDisabled(), true);
    await share.getByRole('radio', { name: /^Anyone with the link No sign-in/ }).click();
    await toast('Published v1 · link is on');
    assert.deepEqual(called('sops:setAccess').at(-1), { sopId, access: 'link' });
    await share.getByLabel('Viewing password').fill('1234567');
    assert.equal(await share.getByRole('button', { name: 'Set password' }).isDisabled(), true);
    await share.getByLabel('Viewing password').fill('12345678');
    await share.getByRole('button', { name: 'Set password' }).click();
    await toast('Password set · password access is on');
    assert.deepEqual(called('sopPasswords:setPassword').at(-1), { sopId, password: '12345678' });
    await share.getByLabel('Share link').waitFor();
    assert.equal(await share.getByLabel('Share link').inputValue(), `${cloud.web.url}/p/share1tok`);
    await share.locator('[data-guide-stats]').getByText('30%').waitFor();
    await shoot(page, 'guide-road-share');
    await page.keyboard.press('Escape');
    await share.waitFor({ state: 'detached' });

    // Sharing made v1 of the draft as it stood; an edit moves the draft on and the banner offers to publish.
    assert.equal(await editor().locator('[data-banner="unpublished"]').count(), 0);
    await editor().getByLabel('SOP title').fill('Road guide, clearer');
    await savedStatus(editor());
    await editor().locator('[data-banner="unpublished"]').getByText('Unpublished changes: viewers still see v1.').waitFor();
    await editor().getByRole('button', { name: 'Publish' }).last().click();
    const publish = page.locator('[data-guide-publish]');
    await publish.getByText('Publish v2').waitFor();
    await publish.getByLabel('Change note').fill('Clearer first step');
    await shoot(page, 'guide-road-publish');
    await publish.getByRole('button', { name: 'Publish' }).click();
    await toast('Published v2');
    assert.deepEqual(called('sops:publish').at(-1), { sopId, changeNote: 'Clearer first step', expectedRevision: stored().revision });
    await editor().locator('[data-banner="unpublished"]').waitFor({ state: 'detached' });
  });

  it('imports the exported bundle into the cloud draft with its images uploaded again', async () => {
    const registered = called('sops:registerAsset').length;
    await editor().getByLabel('Import', { exact: true }).setInputFiles(bundle);
    await toast('Draft updated.');
    assert.equal(called('sops:registerAsset').length, registered + 2);
    await savedStatus(editor());
    assert.equal(stored().document.title, 'Road guide');
    const steps = stored().document.blocks.filter((block) => block.kind === 'step');
    assert.ok(steps.every((step) => stored().assets.has(step.image.assetId)), 'the imported steps show the new uploads');
  });

  it('restores a version into the draft from the history, then turns into "Guide not found" once deleted', async () => {
    await editor().getByRole('button', { name: 'History' }).click();
    const history = page.locator('[data-guide-history]');
    await history.locator('[data-version="2"]').getByText('Clearer first step · 2 steps').waitFor();
    await history.locator('[data-version="1"]').getByRole('button', { name: 'View' }).click();
    await history.locator('iframe[title="Version 1"]').waitFor();
    await shoot(page, 'guide-road-history');
    await history.locator('[data-version="1"]').getByRole('button', { name: 'Restore' }).click();
    const revision = stored().revision;
    await page.getByRole('button', { name: 'Restore', exact: true }).last().click();
    await toast('Restored v1 into the draft');
    assert.deepEqual(called('sops:restoreVersion').at(-1), { sopId, number: 1, expectedRevision: revision });
    await history.waitFor({ state: 'detached' });
    await editor().getByLabel('SOP title').waitFor();
    assert.equal(await editor().getByLabel('SOP title').inputValue(), 'Mine wins', 'v1 is the draft as it was shared');

    site.guides.delete(sopId);
    await sync.refresh();
    await page.getByText('Guide not found').waitFor();
    await shoot(page, 'guide-road-not-found');
  });
});
