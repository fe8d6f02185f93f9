import assert from 'node:assert/strict';
import { copyFile, readFile, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { waitFor } from './support/deadline.js';
import { signInToStandIns } from './support/cloud_sign_in.js';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { writeRecording } from './support/editor_fixture.js';
import { probeFile } from './support/ffprobe.js';
import { PlayedLibraryWindow } from './support/library_window.js';
import { startSecretService } from './support/secret_service.js';

const PROJECT_ID = '6f1d2c3b-aaaa-4bbb-8ccc-0000000e2e26';

describe('sharing and updating a published project through the headless core', () => {
  let keyring;
  let cloud;
  let app;
  let played;
  let dir;

  const calls = (path) =>
    ['/api/query', '/api/action', '/api/mutation']
      .flatMap((target) => cloud.backend.to(target))
      .map((request) => JSON.parse(request.body))
      .filter((call) => call.path === path);
  // The stages a command announced from the `from`-th progress event of the project on, once it said "done".
  const stagesFrom = (from) =>
    waitFor('the stage "done"', () => {
      const stages = played.events
        .filter((e) => e.event === 'upload-progress' && e.payload.projectId === PROJECT_ID)
        .slice(from)
        .filter((e) => e.payload.totalBytes === 0)
        .map((e) => e.payload.stage);
      return stages.includes('done') ? stages : undefined;
    });
  const progressCount = () => played.events.filter((e) => e.event === 'upload-progress' && e.payload.projectId === PROJECT_ID).length;

  before(async () => {
    keyring = await startSecretService();
    cloud = await startCloudStandIns({ sessionMode: true });
    cloud.functions['videoActions:create'] = () => ({ videoId: 'video_published' });
    cloud.functions['videoShares:setVisibility'] = () => ({ shareToken: 'token_public' });
    cloud.functions['videoTranscriptEditing:saveClientTranscript'] = () => null;
    cloud.functions['videos:update'] = () => null;
    app = await startApplication({ env: { DBUS_SESSION_BUS_ADDRESS: keyring.environment.DBUS_SESSION_BUS_ADDRESS } });
    played = await PlayedLibraryWindow.open(app.mainUrl);
    await signInToStandIns(app, played, cloud);

    // A recording published with two kept seconds of its six: 1–2 s and 4–5 s.
    ({ dir } = await writeRecording(app.libraryDir, PROJECT_ID, { seconds: 6, size: '1280x720' }));
    await copyFile(join(dir, 'screen.mp4'), join(dir, 'published.mp4'));
    await writeFile(join(dir, 'thumbnail.jpg'), Buffer.from([0xff, 0xd8, 0xff, 0xd9]));
    const record = JSON.parse(await readFile(join(dir, 'project.json'), 'utf8'));
    record.files.thumbnail = 'thumbnail.jpg';
    record.description = 'A walk through the product';
    record.published = {
      file: 'published.mp4',
      mimeType: 'video/mp4',
      editRevision: record.editRevision ?? 0,
      durationMs: 2000,
      sizeBytes: 1,
      createdAt: Date.now(),
      audioRanges: [
        { startMs: 1000, endMs: 2000 },
        { startMs: 4000, endMs: 5000 },
      ],
    };
    await writeFile(join(dir, 'project.json'), JSON.stringify(record, null, 2));
  });

  after(async () => {
    played?.close();
    await app?.stop();
    await cloud?.close();
    await keyring?.close();
  });

  it('stores the video, its thumbnail and the sound of the kept seconds, and records the public link', async () => {
    const entry = await played.invoke('upload_published', { options: { id: PROJECT_ID, makePublic: true, width: 1280, height: 720 } });
    assert.equal(entry.cloud.shareUrl, `${cloud.web.url}/v/token_public`);
    assert.equal(entry.cloud.videoId, 'video_published');
    assert.equal(entry.dir, dir);

    const [created] = calls('videoActions:create');
    const { storageId, thumbnailStorageId, audioStorageId, sizeBytes, ...args } = created.args;
    assert.deepEqual(args, { title: 'Product walkthrough', durationMs: 2000, mode: 'screen', mimeType: 'video/mp4', width: 1280, height: 720 });
    const published = await readFile(join(dir, 'published.mp4'));
    assert.equal(sizeBytes, published.length);
    assert.ok(cloud.stored.get(storageId).bytes.equals(published), 'the stored video is the published file');
    assert.equal(cloud.stored.get(thumbnailStorageId).contentType, 'image/jpeg');
    const audio = cloud.stored.get(audioStorageId);
    assert.equal(audio.fileName, 'audio.m4a');
    assert.equal(audio.contentType, 'audio/mp4');
    const audioFile = join(app.home, 'audio.m4a');
    await writeFile(audioFile, audio.bytes);
    const sound = await probeFile(audioFile);
    assert.deepEqual(sound.streams.map((stream) => stream.type), ['audio']);
    assert.ok(Math.abs(sound.durationMs - 2000) <= 100, `the kept sound lasts ${sound.durationMs} ms`);
    assert.equal(existsSync(join(dir, 'transcript-audio.m4a')), false);
    assert.deepEqual(calls('videos:update').map((call) => call.args), [{ videoId: 'video_published', description: 'A walk through the product' }]);
    assert.deepEqual(calls('videoShares:setVisibility').map((call) => call.args), [{ videoId: 'video_published', visibility: 'public' }]);

    assert.deepEqual(await stagesFrom(0), ['signing-in', 'thumbnail', 'audio', 'creating', 'sharing', 'done']);

    const saved = JSON.parse(await readFile(join(dir, 'project.json'), 'utf8'));
    assert.deepEqual(Object.keys(saved.cloud), ['videoId', 'shareUrl', 'server', 'editRevision', 'uploadedAt', 'webRevision', 'audioKey']);
    assert.equal(saved.cloud.server, cloud.web.url);
    assert.equal(saved.cloud.audioKey, '1000-2000,4000-5000');
    assert.equal(saved.cloud.webRevision, 0);
  });

  it('updates the shared video with the next published edit, and stops at an edit made on the web until told to overwrite it', async () => {
    // The edit is published again with the same kept seconds: the web keeps the sound it has.
    const record = JSON.parse(await readFile(join(dir, 'project.json'), 'utf8'));
    record.editRevision += 1;
    record.published.editRevision = record.editRevision;
    await writeFile(join(dir, 'project.json'), JSON.stringify(record, null, 2));
    let webRevision = 0;
    cloud.functions['desktopSync:status'] = () => ({ editRevision: webRevision, canUpdate: true, title: 'ignored' });
    cloud.functions['desktopSync:apply'] = () => ({ editRevision: webRevision + 1 });

    const firstEvent = progressCount();
    const reply = await played.invoke('sync_project', { options: { id: PROJECT_ID, width: 1280, height: 720 } });
    assert.deepEqual(Object.keys(reply), ['status', 'project', 'webRevision', 'videoUrl']);
    assert.equal(reply.status, 'synced');
    assert.equal(reply.webRevision, 1);
    assert.equal(reply.videoUrl, `${cloud.web.url}/v/token_public`);
    assert.equal(reply.project.dir, dir);
    assert.deepEqual(calls('desktopSync:status').map((call) => call.args), [{ videoId: 'video_published' }]);
    const [applied] = calls('desktopSync:apply');
    const { storageId, thumbnailStorageId, ...args } = applied.args;
    assert.deepEqual(args, {
      videoId: 'video_published',
      kind: 'replace',
      expectedRevision: 0,
      overwrite: false,
      mimeType: 'video/mp4',
      durationMs: 2000,
      width: 1280,
      height: 720,
      keepAudio: true,
    });
    assert.ok(cloud.stored.get(storageId).bytes.equals(await readFile(join(dir, 'published.mp4'))));
    assert.equal(cloud.stored.get(thumbnailStorageId).contentType, 'image/jpeg');
    assert.deepEqual(await stagesFrom(firstEvent), ['signing-in', 'thumbnail', 'updating', 'done']);
    const synced = JSON.parse(await readFile(join(dir, 'project.json'), 'utf8'));
    assert.equal(synced.cloud.webRevision, 1);
    assert.equal(synced.cloud.editRevision, record.editRevision);
    assert.equal(synced.cloud.audioKey, '1000-2000,4000-5000');
    assert.deepEqual(reply.project.cloud, synced.cloud);

    // Someone edits the video on the web: nothing is sent until the person says to overwrite.
    webRevision = 4;
    const stored = cloud.stored.size;
    const text = await readFile(join(dir, 'project.json'), 'utf8');
    const conflict = await played.invoke('sync_project', { options: { id: PROJECT_ID } });
    assert.equal(conflict.status, 'conflict');
    assert.equal(conflict.webRevision, 4);
    assert.equal(cloud.stored.size, stored);
    assert.equal(calls('desktopSync:apply').length, 1);
    assert.equal(await readFile(join(dir, 'project.json'), 'utf8'), text);

    const overwritten = await played.invoke('sync_project', { options: { id: PROJECT_ID, overwrite: true } });
    assert.equal(overwritten.status, 'synced');
    assert.equal(overwritten.webRevision, 5);
    const last = calls('desktopSync:apply').at(-1).args;
    assert.equal(last.overwrite, true);
    assert.equal(last.expectedRevision, 1);
    assert.equal('width' in last, false);
    assert.equal(JSON.parse(await readFile(join(dir, 'project.json'), 'utf8')).cloud.webRevision, 5);
  });

  it('refuses a project that has no published file', async () => {
    const record = JSON.parse(await readFile(join(dir, 'project.json'), 'utf8'));
    delete record.published;
    await writeFile(join(dir, 'project.json'), JSON.stringify(record, null, 2));
    await assert.rejects(played.invoke('upload_published', { options: { id: PROJECT_ID } }), { message: 'Publish the video before sharing it' });
    await assert.rejects(played.invoke('sync_project', { options: { id: PROJECT_ID } }), {
      message: 'Publish the video before updating it on Vantorix',
    });
  });
});
