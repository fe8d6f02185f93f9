import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { waitFor } from './support/deadline.js';
import { writeRecording } from './support/editor_fixture.js';
import { openInEditor } from './support/editor_page.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';

const PROJECT_ID = '6f1d2c3b-aaaa-4bbb-8ccc-0000000e2e41';
const VIDEO_ID = 'video_settings1';

const readRecord = async (dir) => JSON.parse(await readFile(join(dir, 'project.json'), 'utf8'));

describe("the recording's settings panel in Chromium against the headless core", () => {
  let cloud;
  let opened;
  let page;
  let dir;
  // The web copy as the stand-in backend keeps it; the functions below change it as the backend would.
  const video = {
    _id: VIDEO_ID,
    title: 'Product walkthrough',
    description: 'How the new library works.',
    visibility: 'public',
    shareToken: 'tok41',
    hasPassword: false,
    allowComments: true,
    allowReactions: true,
    allowDownload: false,
    cta: { label: 'Book a demo', url: 'https://example.com/' },
  };
  const panel = () => page.locator('[data-panel="Settings"]');
  const tab = (name) => panel().getByRole('tabpanel', { name });
  const calls = (path) =>
    ['/api/query', '/api/mutation', '/api/action']
      .flatMap((route) => cloud.backend.to(route))
      .map((request) => JSON.parse(request.body))
      .filter((call) => call.path === path);

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    cloud.functions['videos:get'] = ({ videoId }) => (videoId === VIDEO_ID ? video : null);
    cloud.functions['videos:analytics'] = () => ({ totalViews: 128, uniqueViewers: 41, avgPercentWatched: 63.6, completionRate: 38 });
    cloud.functions['videos:update'] = ({ videoId: _id, ...changed }) => void Object.assign(video, changed);
    cloud.functions['videoShares:setVisibility'] = ({ visibility }) => {
      video.visibility = visibility;
      return { shareToken: video.shareToken };
    };
    // Tall enough that each tab shows whole in its screenshot.
    opened = await openSignedInMainPage(cloud, { width: 1440, height: 1200 });
    page = opened.page;

    ({ dir } = await writeRecording(opened.app.libraryDir, PROJECT_ID, { seconds: 3 }));
    const record = await readRecord(dir);
    record.cloud = { videoId: VIDEO_ID, shareUrl: `${cloud.web.url}/v/tok41`, server: cloud.web.url, editRevision: 0, uploadedAt: Date.now() };
    await writeFile(join(dir, 'project.json'), JSON.stringify(record, null, 2));
    await page.reload();
    await openInEditor(page, PROJECT_ID);
  });

  after(async () => {
    await opened?.close();
    await cloud?.close();
  });

  it('opens from the header on the Details tab', async () => {
    await page.getByRole('button', { name: 'Settings', exact: true }).click();
    await panel().waitFor();
    assert.equal(await tab('Details').getByLabel('Title').inputValue(), 'Product walkthrough');
    await tab('Details').getByText('Use the current frame, your own artwork, or a themed title card.').waitFor();
    await page.locator('[data-settings-status="ready"]').waitFor({ timeout: 30_000 });
    await shoot(page, 'video-settings-details');
  });

  it('shows the sharing settings of the web copy and turns the share link off', async () => {
    await panel().getByRole('tab', { name: 'Share' }).click();
    const share = tab('Share');
    assert.equal(await share.getByLabel('Share URL').inputValue(), `${cloud.web.url}/v/tok41`);
    assert.equal(await share.getByRole('switch', { name: 'Allow comments' }).getAttribute('aria-checked'), 'true');
    assert.equal(await share.getByRole('switch', { name: 'Allow download' }).getAttribute('aria-checked'), 'false');
    assert.equal(await share.getByLabel('Button label').inputValue(), 'Book a demo');
    await shoot(page, 'video-settings-share');

    await share.getByRole('switch', { name: 'Share link' }).click();
    await page.getByText('Sharing off').first().waitFor();
    assert.equal(await share.getByRole('switch', { name: 'Share link' }).getAttribute('aria-checked'), 'false');
    assert.equal(await share.getByLabel('Share URL').count(), 0);
    assert.deepEqual(
      calls('videoShares:setVisibility').map((call) => call.args),
      [{ videoId: VIDEO_ID, visibility: 'private' }],
    );
    await shoot(page, 'video-settings-share-off');
  });

  it('shows the viewer analytics', async () => {
    await panel().getByRole('tab', { name: 'Activity' }).click();
    const activity = tab('Activity');
    await activity.getByText('Viewer analytics').waitFor();
    assert.deepEqual(await activity.locator('dd').allTextContents(), ['128', '41', '64%', '38%']);
    await shoot(page, 'video-settings-activity');
    await activity.getByRole('button', { name: 'Comments and viewers on Vantorix' }).click();
    await opened.app.hostLine('the video page opened', (line) => line.op === 'open' && line.url === `${cloud.web.url}/videos/${VIDEO_ID}`);
  });

  it('stores the frame at the playhead as the thumbnail, here and on the web copy', async () => {
    let replaced = null;
    cloud.functions['videoActions:replaceThumbnail'] = (args) => void (replaced = args);
    await panel().getByRole('tab', { name: 'Details' }).click();
    await tab('Details').getByRole('button', { name: 'Current frame' }).click();
    await page.getByText('Thumbnail updated here and on Vantorix').first().waitFor({ timeout: 30_000 });
    const record = await readRecord(dir);
    assert.equal(record.files.thumbnail, 'thumbnail.jpg');
    assert.equal(replaced?.videoId, VIDEO_ID);
    const stored = cloud.stored.get(replaced.storageId);
    assert.equal(stored.contentType, 'image/jpeg');
    assert.ok(stored.bytes.equals(await readFile(join(dir, 'thumbnail.jpg'))), 'the web copy has the thumbnail written beside the project');
    await tab('Details').getByRole('img', { name: 'Current thumbnail' }).waitFor();
    await shoot(page, 'video-settings-thumbnail');
  });

  it('renames the recording here and its web copy', async () => {
    const title = tab('Details').getByLabel('Title');
    await title.fill('Library walkthrough');
    await title.press('Enter');
    await waitFor('the web copy renamed', () => (video.title === 'Library walkthrough' ? true : undefined));
    await waitFor('the recording renamed', async () => ((await readRecord(dir)).title === 'Library walkthrough' ? true : undefined));
    assert.deepEqual(
      calls('videos:update').map((call) => call.args),
      [{ videoId: VIDEO_ID, title: 'Library walkthrough' }],
    );
    await page.locator('[data-editor-title]').getByText('Library walkthrough').waitFor();
  });
});
