import assert from 'node:assert/strict';
import { readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { invokeAsWindow } from './support/editor_page.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';

const PASSWORD = 'correct-horse-e2e';
const PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, ...Array.from({ length: 64 }, (_, i) => i)];

describe("the guide editor's cloud bridge against the stand-ins", () => {
  let cloud;
  let opened;
  const called = [];

  const invoke = (command, args) => invokeAsWindow(opened.page, command, args);
  // A frame upload as the interface sends it: the bytes as the body, the facts as headers.
  const sendFrame = (bytes, headers) =>
    opened.page.evaluate(
      async ({ bytes, headers, size }) => {
        const { browserNetwork, create_window_client } = await import('/assets/window_client.js');
        const { bridge } = create_window_client(location.href, browserNetwork());
        const body = size === null ? new Uint8Array(bytes) : new Uint8Array(size).fill(0xff);
        try {
          return { value: await bridge.invoke('editor_sop_frame', body, { headers }) };
        } catch (error) {
          return { error: typeof error === 'string' ? error : error.message };
        }
      },
      { bytes: bytes ?? [], headers, size: bytes === null ? 41_943_041 : null },
    );
  // The function calls the core made, without the account's own upkeep (its organisations).
  const backendCalls = () =>
    cloud.backend.requests
      .filter((r) => ['/api/query', '/api/mutation', '/api/action'].includes(r.url) && r.body !== '')
      .map((r) => ({ route: r.url, ...JSON.parse(r.body) }))
      .filter((c) => c.path !== 'organizations:mine');
  const guideTraffic = () => backendCalls().length + cloud.backend.requests.filter((r) => r.method === 'PUT').length;
  const leftFrames = async () => (await readdir(join(opened.app.scratch, 'runtime'))).filter((name) => name.startsWith('vantorix-sop-frame-'));

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    for (const path of ['sops:get', 'sops:list', 'sopPasswords:setPassword', 'sops:publish']) {
      cloud.functions[path] = (args) => {
        called.push({ path, args });
        return path === 'sops:get' ? { _id: args.sopId, revision: 4, nested: { kept: [1, null] } } : null;
      };
    }
    cloud.functions['sops:registerAsset'] = (args) => ({ assetId: `asset-${args.storageId}`, url: `https://cdn.example/${args.storageId}` });
    opened = await openSignedInMainPage(cloud);
  });

  after(async () => {
    await opened?.close();
    await cloud?.close();
  });

  it('sends each call exactly the keys it allows on its route, and passes the reply through unchanged', async () => {
    assert.deepEqual(await invoke('editor_sop_call', { call: 'get', args: { sopId: 'k1', extra: 1, access: 'link' } }), { _id: 'k1', revision: 4, nested: { kept: [1, null] } });
    await invoke('editor_sop_call', { call: 'list', args: null });
    await invoke('editor_sop_call', { call: 'setPassword', args: { sopId: 'k1' } });
    await invoke('editor_sop_call', { call: 'setPassword', args: { sopId: 'k1', password: PASSWORD } });
    await invoke('editor_sop_call', { call: 'publish', args: { sopId: 'k1', changeNote: null, expectedRevision: 4 } });
    assert.deepEqual(called, [
      { path: 'sops:get', args: { sopId: 'k1' } },
      { path: 'sops:list', args: {} },
      { path: 'sopPasswords:setPassword', args: { password: null, sopId: 'k1' } },
      { path: 'sopPasswords:setPassword', args: { password: PASSWORD, sopId: 'k1' } },
      { path: 'sops:publish', args: { expectedRevision: 4, sopId: 'k1' } },
    ]);
    const routes = backendCalls().map((c) => [c.route, c.path]);
    assert.deepEqual(routes.slice(-5), [['/api/query', 'sops:get'], ['/api/query', 'sops:list'], ['/api/action', 'sopPasswords:setPassword'],
      ['/api/action', 'sopPasswords:setPassword'], ['/api/mutation', 'sops:publish']]);
    assert.ok(!opened.app.output().includes(PASSWORD), 'no argument is logged');
  });

  it('refuses bad names and arguments before anything is sent', async () => {
    const before = guideTraffic();
    await assert.rejects(invoke('editor_sop_call', { call: 'Get', args: null }), /unknown variant `Get`, expected one of `list`, `create`/);
    await assert.rejects(invoke('editor_sop_call', { call: 'get', args: [1] }), /^Error: Expected an object of arguments$|Expected an object of arguments/);
    await assert.rejects(invoke('editor_sop_call', { call: 'setPassword', args: { sopId: 'k', password: 5 } }), /Expected text or null for password/);
    assert.equal(guideTraffic(), before);
  });

  it('uploads a frame through storage and registers it, leaving no temporary file', async () => {
    const stored = cloud.stored.size;
    const answer = await sendFrame(PNG, { 'x-sop-id': 'k1', 'x-width': '+640', 'x-height': '480', 'x-role': 'source' });
    assert.deepEqual(answer, { value: { assetId: `asset-storage-${stored + 1}`, url: `https://cdn.example/storage-${stored + 1}` } });
    const file = cloud.stored.get(`storage-${stored + 1}`);
    assert.deepEqual([file.fileName, file.contentType, [...file.bytes]], ['frame.png', 'image/png', PNG]);
    const register = backendCalls().filter((c) => c.path === 'sops:registerAsset').at(-1);
    assert.deepEqual([register.route, register.args], ['/api/action', { height: 480, role: 'source', sopId: 'k1', storageId: `storage-${stored + 1}`, width: 640 }]);
    assert.deepEqual(await leftFrames(), []);
  });

  it('checks the headers and the size before any request, and a failed upload leaves no file', async () => {
    const before = guideTraffic();
    const refusals = [
      [PNG, { 'x-sop-id': 'k-1' }, 'Missing the guide id'],
      [PNG, { 'x-sop-id': 'k1', 'x-role': 'thumbnail' }, 'Unknown image role'],
      [null, { 'x-sop-id': 'k1' }, 'The frame is too large to upload'],
      [[0x47, 0x49, 0x46, 0x38, 0x39, 0x61], { 'x-sop-id': 'k1' }, 'Frames must be PNG, JPEG or WebP images'],
    ];
    for (const [bytes, headers, sentence] of refusals) assert.deepEqual(await sendFrame(bytes, headers), { error: sentence });
    assert.equal(guideTraffic(), before, 'nothing reached the backend');

    const begin = cloud.functions['multipartUploads:begin'];
    cloud.functions['multipartUploads:begin'] = () => {
      throw new Error('Uncaught Error: storage is full');
    };
    try {
      const failed = await sendFrame(PNG, { 'x-sop-id': 'k1' });
      assert.match(failed.error, /storage is full/);
    } finally {
      cloud.functions['multipartUploads:begin'] = begin;
    }
    assert.deepEqual(await leftFrames(), []);
  });
});
