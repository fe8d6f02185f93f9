import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { freePort } from './support/application.js';
import { callTool, connectAgent, toolRefusal } from './support/agents_harness.js';
import { functionCalls, startCloudStandIns } from './support/cloud_stand_ins.js';
import { writeRecording } from './support/editor_fixture.js';
import { makeVideo } from './support/media.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';

const PROJECT_ID = '7c2e9a41-3b5d-4f60-8a1e-2d9c4b7e5f13';
const FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
// A screen with an e-mail address on it, as a person's mail client would show one.
const SCREEN = [
  'drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill',
  `drawtext=fontfile=${FONT}:text='Invoice 2041':fontsize=64:fontcolor=black:x=120:y=160`,
  `drawtext=fontfile=${FONT}:text='Send to ada.lovelace@example.com':fontsize=48:fontcolor=black:x=120:y=360`,
].join(',');

describe('agents make guides from a recording of this computer, with stills the recogniser reads, and publish and share them', () => {
  let cloud;
  let main;
  let client;
  let sopId;
  const calls = (path) => functionCalls(cloud, path);
  const tool = (name, args) => callTool(client, name, args);
  const refusal = (name, args) => toolRefusal(client, name, args);

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    let cloudRevision = 1;
    let access = { _id: 'sopRec', access: 'private', shareToken: 'tok', revision: 1 };
    cloud.functions['sops:create'] = () => ({ sopId: 'sopRec', revision: cloudRevision });
    cloud.functions['sops:registerAsset'] = ({ storageId }) => ({ assetId: `cloud-${storageId}` });
    cloud.functions['sops:save'] = () => ({ revision: ++cloudRevision });
    cloud.functions['sops:list'] = () => [{ _id: 'sopRec', status: 'published' }];
    cloud.functions['sops:publish'] = () => ({ version: 1 });
    cloud.functions['sops:get'] = () => access;
    cloud.functions['sops:setAccess'] = (args) => {
      access = { ...access, ...args, publishedVersion: 1 };
      return null;
    };
    cloud.functions['sopVideos:videoChoices'] = () => [{ videoId: 'webVideo1', title: 'Web demo', durationMs: 9000 }];
    cloud.functions['bugReports:agentFormats'] = () => ({ formats: [{ id: 'standard', label: 'Standard bug report' }] });
    cloud.functions['bugReportActions:agentContext'] = (args) => ({ reportId: null, videoId: args.videoId });
    cloud.functions['bugReportActions:agentDiagnostics'] = (args) => ({ entries: [], args });
    main = await openSignedInMainPage(cloud, { width: 1440, height: 900 });
    const { dir } = await writeRecording(main.app.libraryDir, PROJECT_ID, { title: 'Invoice walkthrough', seconds: 6, size: '1280x720' });
    await makeVideo(join(dir, 'screen.mp4'), { source: 'color', size: '1280x720', seconds: 6, extra: ['-vf', SCREEN, '-g', '60'] });
    await writeFile(join(dir, 'cursor.json'), JSON.stringify({ clicks: [{ tMs: 1500, x: 0.3, y: 0.5, button: 'left' }, { tMs: 4000, x: 0.6, y: 0.5, button: 'left' }], samples: [] }));
    const port = await freePort();
    await main.played.invoke('save_local_mcp_settings', { settings: { enabled: true, port } });
    const { token } = await main.played.invoke('create_local_mcp_token', { name: 'Writer', access: 'edit' });
    client = await connectAgent(port, token);
  });

  after(async () => {
    await client?.close();
    await main?.close();
    await cloud?.close();
  });

  it("drafts a guide from the recording's clicks with rendered stills, and the address on screen becomes a pending blur", async () => {
    const made = await tool('sop_create_from_video', { videoId: PROJECT_ID });
    sopId = made.sopId;
    assert.equal(made.draftKind, 'clicks');
    assert.equal(made.steps, 2);
    assert.match(made.message, /^Created a draft with 2 steps from the recording \(clicks\); the stills are rendered\./);
    const stored = JSON.parse(await readFile(join(made.dir, 'sop.json'), 'utf8'));
    const steps = stored.blocks.filter((block) => block.kind === 'step');
    assert.ok(steps.every((step) => step.image?.assetId?.startsWith('frame-') && step.pendingFrame === undefined), JSON.stringify(steps));
    assert.ok(made.pendingBlurs.length > 0, 'the recogniser read the address');
    assert.ok(made.pendingBlurs.every((blur) => blur.suggestions.every((suggestion) => suggestion.label === 'Email address')), JSON.stringify(made.pendingBlurs));
    assert.equal(JSON.stringify(made).includes('ada.lovelace'), false, 'the address itself is never reported');
  });

  it('adds a redacted still and a cloud video, and lists the guide', async () => {
    const frame = await tool('sop_add_frame', { sopId, videoId: PROJECT_ID, timeMs: 5000, text: 'Check the total', annotate: [{ kind: 'redact', x: 0.05, y: 0.45, width: 0.8, height: 0.12 }] });
    assert.equal(frame.blurred, true);
    assert.match(frame.message, /marks baked in/);
    const video = await tool('sop_add_video', { sopId, videoId: 'webVideo1', startMs: 1000, endMs: 4000 });
    assert.equal(video.cloudVideoId, 'webVideo1');
    assert.match(await refusal('sop_add_video', { sopId, videoId: PROJECT_ID }), /is not on Vantorix yet/);
    const listed = await tool('sop_list', { query: 'invoice' });
    assert.equal(listed.total, 1);
    assert.equal(listed.sops[0].sopId, sopId);
  });

  it('refuses to upload until the blurs are applied, then publishes and shares the guide on the account', async () => {
    assert.match(await refusal('sop_publish', { sopId }), /^Not uploaded: Vozur Uriv found/);
    assert.deepEqual(calls('sops:create'), []);
    await tool('sop_blur', { sopId });
    const published = await tool('sop_publish', { sopId, changeNote: 'First version' });
    assert.deepEqual([published.uploadedFirst, published.version, published.cloudSopId], [true, 1, 'sopRec']);
    assert.deepEqual(calls('sops:publish').map((call) => call.args), [{ sopId: 'sopRec', changeNote: 'First version', expectedRevision: 2 }]);
    const shared = await tool('sop_share', { sopId, access: 'link', allowEmbed: true });
    assert.equal(shared.shareUrl, `${cloud.web.url}/p/tok`);
    assert.deepEqual(calls('sops:setAccess').map((call) => call.args), [{ sopId: 'sopRec', access: 'link', allowEmbed: true }]);
    const listed = await tool('sop_list', { status: 'published' });
    assert.deepEqual(listed.sops.map((entry) => [entry.sopId, entry.status]), [[sopId, 'published']]);
    const created = await tool('sop_create', { title: 'Checklist', blocks: [{ kind: 'step', text: 'Open **Billing**' }] });
    assert.equal(created.steps, 1);
  });

  it("reads a report's formats, a recording's context and its diagnostics from the account", async () => {
    assert.deepEqual(await tool('list_bug_report_formats', {}), { formats: [{ id: 'standard', label: 'Standard bug report' }] });
    assert.deepEqual(await tool('bug_get_recording_context', { videoId: 'webVideo1' }), { reportId: null, videoId: 'webVideo1' });
    const diagnostics = await tool('get_video_diagnostics', { videoId: 'webVideo1', kinds: ['network', 'nope'], failedOnly: true });
    assert.deepEqual(diagnostics.args, { videoId: 'webVideo1', kinds: ['network'], failedOnly: true });
    assert.match(await refusal('bug_get_recording_context', { videoId: PROJECT_ID }), /is not on Vantorix yet, and bug reports are made from the copy there/);
  });
});
