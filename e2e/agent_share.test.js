import assert from 'node:assert/strict';
import { copyFile, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { freePort } from './support/application.js';
import { connectAgent, toolValue } from './support/agents_harness.js';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { writeRecording } from './support/editor_fixture.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';

const PROJECT_ID = '6f1d2c3b-aaaa-4bbb-8ccc-0000000a9e51';

describe("an agent shares a published recording to the signed-in account through the library window", () => {
  let cloud;
  let main;
  let client;
  const creates = () =>
    cloud.backend
      .to('/api/action')
      .map((request) => JSON.parse(request.body))
      .filter((call) => call.path === 'videoActions:create');
  const share = async (visibility) => toolValue(await client.callTool({ name: 'share_video', arguments: { videoId: PROJECT_ID, visibility } }));

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    cloud.functions['videoActions:create'] = () => ({ videoId: 'video_agent' });
    cloud.functions['videoShares:setVisibility'] = () => ({ shareToken: 'token_agent' });
    cloud.functions['videoTranscriptEditing:saveClientTranscript'] = () => null;
    cloud.functions['videos:update'] = () => null;
    main = await openSignedInMainPage(cloud);
    // A recording whose published file is its current revision.
    const { dir } = await writeRecording(main.app.libraryDir, PROJECT_ID, { seconds: 2, size: '640x360' });
    await copyFile(join(dir, 'screen.mp4'), join(dir, 'published.mp4'));
    const record = JSON.parse(await readFile(join(dir, 'project.json'), 'utf8'));
    record.published = { file: 'published.mp4', mimeType: 'video/mp4', editRevision: record.editRevision ?? 0, durationMs: 2000, sizeBytes: 1, createdAt: Date.now() };
    await writeFile(join(dir, 'project.json'), JSON.stringify(record, null, 2));
    const port = await freePort();
    await main.played.invoke('save_local_mcp_settings', { settings: { enabled: true, port } });
    const { token } = await main.played.invoke('create_local_mcp_token', { name: 'Sharer', access: 'edit' });
    client = await connectAgent(port, token);
  });
  after(async () => {
    await client?.close();
    await main?.close();
    await cloud?.close();
  });

  it('uploads once, then answers that it is already shared', async () => {
    const first = await share('public');
    assert.deepEqual(first, { videoId: PROJECT_ID, cloudVideoId: 'video_agent', shareUrl: `${cloud.web.url}/v/token_agent`, visibility: 'public', alreadyShared: false });
    assert.equal(creates().length, 1);
    assert.deepEqual(await share('public'), { ...first, alreadyShared: true });
    assert.equal(creates().length, 1, 'already shared: nothing uploaded');
  });
});
