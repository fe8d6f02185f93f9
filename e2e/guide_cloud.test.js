import assert from 'node:assert/strict';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { waitFor } from './support/deadline.js';
import { signInToStandIns } from './support/cloud_sign_in.js';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { PlayedLibraryWindow } from './support/library_window.js';
import { png } from './support/png_file.js';
import { startSecretService } from './support/secret_service.js';

const SOP_ID = '0f8fad5b-d9cb-469f-a165-70867728950e';

function functionError(message, data) {
  return Object.assign(new Error(message), { data });
}

describe('a guide uploaded to Vantorix through the headless core', () => {
  let keyring;
  let cloud;
  let app;
  let played;
  let draft;
  const picture = png(320, 200);
  let nextSave = null;

  const calls = (path) =>
    ['/api/query', '/api/action', '/api/mutation']
      .flatMap((target) => cloud.backend.to(target))
      .map((request) => JSON.parse(request.body))
      .filter((call) => call.path === path);
  const refusal = (command, args) => played.invoke(command, args).then(() => 'succeeded', (error) => error.message);

  before(async () => {
    keyring = await startSecretService();
    cloud = await startCloudStandIns({ sessionMode: true });
    let revision = 1;
    cloud.functions['sops:create'] = () => ({ sopId: 'sopE2e', revision });
    cloud.functions['sops:registerAsset'] = ({ storageId }) => ({ assetId: `cloud-${storageId}` });
    cloud.functions['sops:save'] = (args) => {
      if (nextSave !== null) return nextSave(args);
      revision += 1;
      return { revision };
    };
    app = await startApplication({ env: { DBUS_SESSION_BUS_ADDRESS: keyring.environment.DBUS_SESSION_BUS_ADDRESS } });
    played = await PlayedLibraryWindow.open(app.mainUrl);
    await signInToStandIns(app, played, cloud);
    draft = join(app.libraryDir, 'sops', SOP_ID);
    await mkdir(join(draft, 'assets'), { recursive: true });
    const capture = { format: 'vantorix.sop-capture', version: 1, id: SOP_ID, createdAt: 1, updatedAt: 1 };
    await writeFile(join(draft, 'capture.json'), JSON.stringify(capture));
    await writeFile(join(draft, 'assets', 'step-1.png'), picture);
  });

  after(async () => {
    played?.close();
    await app?.stop();
    await cloud?.close();
    await keyring?.close();
  });

  it('begins once, uploads and registers an image with its size and progress, and saves with a revision', async () => {
    assert.equal(await played.invoke('sop_cloud_link', { id: SOP_ID }), null);
    const begun = await played.invoke('sop_cloud_begin', { id: SOP_ID, title: 'Onboarding' });
    assert.deepEqual(Object.keys(begun), ['convexUrl', 'sopId', 'uid', 'revision', 'assets', 'uploadedAt', 'url']);
    assert.equal(begun.url, `${cloud.web.url}/sops/sopE2e`);
    assert.match(begun.uid, /^[0-9a-f]{32}$/);
    assert.deepEqual(await played.invoke('sop_cloud_begin', { id: SOP_ID, title: 'Onboarding' }), begun);
    assert.equal(calls('sops:create').length, 1, 'the second begin sends nothing');
    assert.equal(await played.invoke('sop_cloud_link', { id: SOP_ID }), null, 'begun is not yet uploaded');

    assert.equal(await played.invoke('sop_cloud_asset', { id: SOP_ID, assetId: 'step-1' }), 'cloud-storage-1');
    assert.deepEqual(calls('sops:registerAsset')[0].args, { sopId: 'sopE2e', storageId: 'storage-1', role: 'image', width: 320, height: 200 });
    assert.deepEqual(cloud.stored.get('storage-1').bytes, picture);
    assert.equal(cloud.stored.get('storage-1').fileName, 'step-1.png');
    const progress = await waitFor('the image upload progress', () => {
      const events = played.events.filter((e) => e.event === 'upload-progress' && e.payload.projectId === `sop-${SOP_ID}`);
      return events.length > 0 ? events : undefined;
    });
    assert.ok(progress.every((e) => e.payload.stage === 'sop' || e.payload.stage === 'done'), JSON.stringify(progress));

    const fingerprint = '00ff00ff00ff00ff';
    const document = { version: 1, title: 'Onboarding', blocks: [] };
    const saved = await played.invoke('sop_cloud_save', { id: SOP_ID, document, force: false, fingerprint });
    assert.deepEqual(Object.keys(saved), ['status', 'link']);
    assert.equal(saved.link.revision, 2);
    assert.equal(saved.link.fingerprint, fingerprint);
    assert.deepEqual(saved.link.assets, { 'step-1': 'cloud-storage-1' });
    assert.deepEqual(calls('sops:save')[0].args, { sopId: 'sopE2e', document, expectedRevision: 1, force: false });
    assert.deepEqual(await played.invoke('sop_cloud_link', { id: SOP_ID }), saved.link);
    assert.deepEqual(JSON.parse(await readFile(join(draft, 'cloud.json'), 'utf8')), saved.link);
  });

  it('reports a conflict with the file kept, then a deleted copy with the file gone', async () => {
    const before = await readFile(join(draft, 'cloud.json'), 'utf8');
    nextSave = () => {
      throw functionError('Uncaught ConvexError: changed', { code: 'SOP_CONFLICT', message: 'Changed on the web' });
    };
    assert.deepEqual(await played.invoke('sop_cloud_save', { id: SOP_ID, document: {} }), { status: 'conflict', message: 'Changed on the web' });
    assert.equal(await readFile(join(draft, 'cloud.json'), 'utf8'), before);
    nextSave = () => {
      throw functionError('Uncaught ConvexError: gone', 'Guide not found');
    };
    assert.deepEqual(await played.invoke('sop_cloud_save', { id: SOP_ID, document: {} }), {
      status: 'gone',
      message: 'The Vantorix copy of this guide was deleted. Upload again to make a new one.',
    });
    assert.equal(existsSync(join(draft, 'cloud.json')), false);
    assert.equal(await refusal('sop_cloud_save', { id: SOP_ID, document: {} }), 'Start the upload first');
    nextSave = null;
  });

  it("probes the site's guide pages and refuses guide images that are not the guide's signed storage", async () => {
    // The web stand-in has no probe page: guide pages are off.
    assert.equal(await played.invoke('sop_site_status'), 'off');
    assert.equal(cloud.web.to('/p/vantorix-desktop-check')[0].headers.authorization, undefined);
    cloud.functions['sops:get'] = () => ({ assetUrls: { a: 'https://storage.example/a.png?X-Amz-Signature=1' } });
    const rows = [
      [{ sopId: 'sop-E2e', url: 'https://storage.example/a.png?X-Amz-Signature=1' }, 'Not a Vantorix guide'],
      [{ sopId: 'sopE2e', url: 'http://storage.example/a.png?X-Amz-Signature=1' }, 'That image is not part of this guide'],
      [{ sopId: 'sopE2e', url: `${cloud.backend.url}/a.png?X-Amz-Signature=1` }, 'That image is not part of this guide'],
    ];
    for (const [args, message] of rows) assert.equal(await refusal('cloud_sop_image', args), message);
    assert.equal(calls('sops:get').length, 2, 'an id of the wrong shape is not sent');
  });
});
