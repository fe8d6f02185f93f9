import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { waitFor } from './support/deadline.js';
import { writeRecording } from './support/editor_fixture.js';
import { openInEditor } from './support/editor_page.js';
import { FRAME_QUERIES } from './support/frame_queries.js';
import { startGuideSite } from './support/guide_site.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';
import { attachSyncBackend } from './support/sync_backend.js';

const PROJECT = '5e0d1c2b-3a49-4f58-9e67-0a1b2c3d4e5f';
const CLICKS = 120;

describe("the video editor's SOP tool adding a recording's clicks to a guide on Vantorix", () => {
  let cloud;
  let site;
  let sync;
  let main;
  let page;

  const called = (path) => site.calls.filter(([name]) => name === path).map(([, args]) => args);
  const panel = () => page.locator('[data-add-to-guide]');
  const toast = (pattern) => page.locator('[data-sonner-toast]').getByText(pattern).first().waitFor({ timeout: 120_000 });

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    site = await startGuideSite(cloud);
    sync = attachSyncBackend(cloud.backend.server, { accepts: (token) => cloud.state.issued.includes(token), queries: { ...FRAME_QUERIES, ...site.queries } });
    site.changed = () => sync.refresh();
    main = await openSignedInMainPage(cloud, { width: 1440, height: 900 });
    page = main.page;
    await main.played.invoke('save_settings', { settings: { webUrl: cloud.web.url, convexUrl: cloud.backend.url, organizations: false } });
    // A 30 s recording with 120 clicks, a quarter second apart, left and right in turn; shared to this site.
    const { dir, file } = await writeRecording(main.app.libraryDir, PROJECT, { seconds: 30 });
    const clicks = Array.from({ length: CLICKS }, (_, i) => ({ button: 'left', x: i % 2 === 0 ? 0.2 : 0.8, y: 0.3 + (i % 5) * 0.1, tMs: 200 + i * 230 }));
    await writeFile(join(dir, 'cursor.json'), JSON.stringify({ clicks, samples: [] }));
    const record = JSON.parse(await readFile(file, 'utf8'));
    record.cloud = { videoId: 'vidShared', shareUrl: `${cloud.web.url}/v/tok`, server: cloud.web.url, editRevision: 99, uploadedAt: 1, orgId: null, orgName: null };
    await writeFile(file, JSON.stringify(record, null, 2));
    await page.reload();
    await page.locator('[data-screen="library"]').waitFor();
  });

  after(async () => {
    sync?.close();
    await main?.close();
    await site?.close();
    await cloud?.close();
  });

  it('makes a guide, appends the 120 steps as 50, 50 and 20 with their frames, and falls back when the recording is not found', async () => {
    await openInEditor(page, PROJECT);
    await page.locator('[data-tool-rail] [data-tool="sop"]').click();
    await panel().getByText('No guides yet. Make one below.').waitFor();
    await panel().getByLabel('New guide title').fill('Clicks of the walkthrough');
    await panel().getByRole('button', { name: 'New guide' }).click();
    await panel().locator('[data-guide-row="sopRoad1"][aria-pressed="true"]').waitFor();
    await shoot(page, 'editor-add-to-guide');
    // The account does not know the shared video: the first batch is refused and sent again without it.
    await panel().getByRole('button', { name: 'Add steps from the clicks' }).click();
    await panel().getByRole('status').getByText(/Rendering frame \d+ of 120…/).waitFor();
    await shoot(page, 'editor-add-to-guide-rendering');
    await toast(/^Added 120 steps to Clicks of the walkthrough$/);
    const appends = called('sopVideos:appendBlocks');
    assert.deepEqual(
      appends.map((args) => [args.blocks.length, 'mainVideo' in args, args.blocks.some((b) => 'videoId' in b)]),
      [[50, true, true], [50, false, false], [50, false, false], [20, false, false]],
    );
    assert.deepEqual(appends[0].mainVideo, { videoId: 'vidShared', startMs: 0 });
    assert.ok(appends.flatMap((args) => args.blocks).every((b) => b.pendingFrame === undefined && b.image?.assetId?.startsWith('cloud-')), 'every step has its uploaded frame');
    assert.equal(called('sops:registerAsset').length, CLICKS);
    const stored = site.guides.get('sopRoad1').document.blocks;
    assert.equal(stored.length, CLICKS);
    assert.equal(stored[0].image.width, 1280);
  });

  it('links the steps to the shared video when the account knows it, the main video on the first batch only', async () => {
    site.knownVideos.add('vidShared');
    const before = called('sopVideos:appendBlocks').length;
    await panel().getByLabel('New guide title').fill('Second guide');
    await panel().getByRole('button', { name: 'New guide' }).click();
    await panel().locator('[data-guide-row="sopRoad2"][aria-pressed="true"]').waitFor();
    await panel().getByRole('button', { name: 'Add the frame at the playhead' }).click();
    await toast(/^Added 1 step to Second guide$/);
    const [append] = called('sopVideos:appendBlocks').slice(before);
    assert.deepEqual(append.mainVideo, { videoId: 'vidShared', startMs: 0 });
    assert.equal(append.blocks[0].videoId, 'vidShared');
    // The copy holds an older edit (revision 99 is not this one), so no moment in it is named.
    assert.equal(append.blocks[0].timestampMs, undefined);
    await waitFor('the list to count the new step', async () => ((await panel().locator('[data-guide-row="sopRoad2"]').getByText('1 steps').count()) === 1 ? true : undefined));
  });
});
