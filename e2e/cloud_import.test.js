import assert from 'node:assert/strict';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { makeVideo } from './support/media.js';
import { startMediaServer } from './support/media_server.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';

const VIDEO_ID = 'video_e2e_import';

describe('a desktop link brings a cloud video into the library in Chromium against the headless core', () => {
  let cloud;
  let media;
  let opened;
  let scratch;

  before(async () => {
    scratch = await mkdtemp(join(tmpdir(), 'vantorix-cloud-import-'));
    const screen = join(scratch, 'screen.mp4');
    await makeVideo(screen, { size: '640x360', seconds: 2 });
    media = await startMediaServer({ '/screen.mp4': { body: await readFile(screen), type: 'video/mp4' } });
    cloud = await startCloudStandIns({ sessionMode: true });
    cloud.functions['videos:get'] = ({ videoId }) => ({
      screenUrl: `${media.origin}/screen.mp4`,
      title: 'Quarterly demo',
      durationMs: 2000,
      editRevision: 3,
      transcript: { segments: [{ start: 0, end: 900, text: 'Hello from the cloud' }] },
      videoId,
    });
    cloud.functions['desktopSync:versions'] = () => ({ versions: [] });
    opened = await openSignedInMainPage(cloud);
  });

  after(async () => {
    await opened?.close();
    await cloud?.close();
    await media?.close();
    if (scratch) await rm(scratch, { recursive: true, force: true });
  });

  const openLink = () =>
    opened.app.control('open-urls', { urls: [`vantorix://edit/${VIDEO_ID}?server=${encodeURIComponent(cloud.web.url)}`] });
  const videoCalls = () =>
    cloud.backend
      .to('/api/query')
      .map((request) => JSON.parse(request.body))
      .filter((call) => call.path === 'videos:get');

  it('downloads the video into a new project that opens in the editor, then opens that copy again', async () => {
    const { page, app } = opened;
    await openLink();
    await page.getByText('Downloaded “Quarterly demo”').first().waitFor({ timeout: 60_000 });
    await page.locator('[data-screen="editor"] [data-editor-state="ready"]').waitFor({ timeout: 30_000 });
    await shoot(page, 'cloud-import-opened');

    const folders = (await readdir(app.libraryDir)).filter((name) => name.endsWith('.vantorix'));
    assert.equal(folders.length, 1);
    const record = JSON.parse(await readFile(join(app.libraryDir, folders[0], 'project.json'), 'utf8'));
    assert.equal(record.status, 'ready');
    assert.equal(record.title, 'Quarterly demo');
    assert.equal(record.files.screen, 'screen.mp4');
    assert.equal(record.width, 640);
    assert.ok(Math.abs(record.durationMs - 2000) <= 100, `duration ${record.durationMs}`);
    assert.equal(record.transcript.status, 'done');
    const { syncedAt, ...origin } = record.origin;
    assert.deepEqual(origin, { kind: 'cloud', name: 'Quarterly demo', videoId: VIDEO_ID, server: cloud.web.url, webRevision: 3, syncedRevision: 0 });
    assert.ok(syncedAt > 0);
    assert.equal(media.requests.get('/screen.mp4'), 2, 'one probe, one download');
    assert.equal(await opened.played.invoke('take_desktop_link'), null, 'the window took the link it opened');

    await openLink();
    await page.getByText('Opened your copy of “Quarterly demo”').first().waitFor({ timeout: 30_000 });
    assert.equal(videoCalls().length, 1, 'the second link opens the copy without asking the backend again');
  });
});
