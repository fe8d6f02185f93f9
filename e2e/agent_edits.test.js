import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { freePort } from './support/application.js';
import { assertToolList, EVERY_TOOL } from './support/agent_tools.js';
import { connectAgent, toolValue } from './support/agents_harness.js';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { waitFor } from './support/deadline.js';
import { openInEditor } from './support/editor_page.js';
import { writeRecording } from './support/editor_fixture.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';

const SPOKEN = '5e2d1a00-0000-4000-8000-0000000a9e55';
const CAMERA = '5e2d1a00-0000-4000-8000-0000000a9e56';
// "so um this is the new dashboard you know it shows your week" at 400 ms a word from 0.5 s.
const WORDS = 'so um this is the new dashboard you know it shows your week'.split(' ').map((text, i) => ({ text, start: 500 + i * 400, end: 800 + i * 400 }));
const TRANSCRIPT = {
  schema: 'vantorix.desktop.transcript',
  version: 1,
  engine: 'whisper-base',
  language: 'en',
  wordTiming: 'word',
  durationMs: 8000,
  segments: [
    { start: 500, end: 3200, text: 'so um this is the new dashboard' },
    { start: 3300, end: 5700, text: 'you know it shows your week' },
  ],
  words: WORDS,
  createdAt: 1,
};
const GIF = { _id: 'gif_party', kind: 'gif', name: 'Party', width: 480, height: 270, durationMs: 3000, url: 'https://media.example/party.gif', usedIn: 0 };
const SONG = { _id: 'song_calm', kind: 'audio', name: 'Calm', durationMs: 60000, usedIn: 0 };

describe('agents edit recordings through the library window, one revision per call', () => {
  let cloud;
  let main;
  let client;
  const log = [];
  const templates = new Map();
  let jobReads = 0;
  const page = () => main.page;
  const call = async (name, args = {}) => toolValue(await client.callTool({ name, arguments: args }));
  const refusal = async (name, args) => {
    const result = await client.callTool({ name, arguments: args });
    assert.equal(result.isError, true, `${name} should be refused`);
    return result.content[0].text;
  };
  const folder = (id) => join(main.app.libraryDir, `${id}.vantorix`);
  const stored = async (id) => JSON.parse(await readFile(join(folder(id), 'project.json'), 'utf8'));
  const snapshots = async (id) => JSON.parse(await readFile(join(folder(id), 'agent-history.json'), 'utf8').catch(() => '{"snapshots":[]}')).snapshots;
  const calls = (path) => log.filter((entry) => entry.path === path).map((entry) => entry.args);

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true, features: { aiVoiceover: true } });
    const logged = (path, run) => (cloud.functions[path] = (args) => (log.push({ path, args }), run(args)));
    logged('media:list', () => [GIF, SONG]);
    logged('media:gifSearchStatus', () => ({ enabled: true }));
    logged('media:prepareUpload', (args) => ({ uploadUrl: 'https://store.example/put/1', storageId: 'st1', contentType: args.contentType }));
    logged('media:finishUpload', (args) => ({ _id: 'pic_new', kind: 'picture', name: args.name, width: args.width, height: args.height, usedIn: 0, mine: true }));
    logged('media:searchGifs', () => ({ results: [{ id: 'g1', title: 'Cat' }] }));
    logged('aiVoiceover:status', () => ({ enabled: true, defaultProvider: 'xai', providers: [] }));
    logged('aiVoiceover:generate', () => ({ jobId: 'job1' }));
    logged('aiVoiceover:job', (args) => {
      jobReads += 1;
      const done = jobReads % 3 === 0;
      return { jobId: args.jobId, status: done ? 'done' : 'running', lines: [{ index: 0, text: 'Hello.', status: done ? 'done' : 'running' }] };
    });
    logged('aiVoiceover:recentJobs', () => [{ jobId: 'job1', status: 'done' }]);
    logged('aiVoiceover:regenerateLine', (args) => ({ jobId: args.jobId }));
    logged('socialPresets:saveTemplate', (args) => {
      templates.set(`tpl${templates.size + 1}`, { templateId: `tpl${templates.size + 1}`, name: args.name, mine: true, look: args.look });
      return { templateId: `tpl${templates.size}` };
    });
    logged('socialPresets:listTemplates', () => [...templates.values()]);
    logged('socialPresets:getTemplate', (args) => templates.get(args.templateId) ?? null);

    main = await openSignedInMainPage(cloud, { width: 1440, height: 900 });
    const spoken = await writeRecording(main.app.libraryDir, SPOKEN, { title: 'Dashboard tour', seconds: 8, size: '1280x720' });
    await writeFile(join(spoken.dir, 'transcript.json'), JSON.stringify(TRANSCRIPT));
    const record = JSON.parse(await readFile(spoken.file, 'utf8'));
    await writeFile(spoken.file, JSON.stringify({ ...record, transcript: { status: 'done', engine: 'whisper-base', language: 'en', wordCount: WORDS.length, updatedAt: 1 } }, null, 2));
    await writeRecording(main.app.libraryDir, CAMERA, { title: 'Face to camera', seconds: 4, camera: 'good', size: '1280x720' });
    const port = await freePort();
    await main.played.invoke('save_local_mcp_settings', { settings: { enabled: true, port } });
    const { token } = await main.played.invoke('create_local_mcp_token', { name: 'Editor agent', access: 'edit' });
    client = await waitFor('the library window to answer agents', async () => connectAgent(port, token).catch(() => undefined));
  });
  after(async () => {
    await client?.close();
    await main?.close();
    await cloud?.close();
  });

  it('lists every tool with its schema while signed in to a site with GIF search and voiceover', async () => {
    assertToolList(assert, (await client.listTools()).tools, EVERY_TOOL, 'a signed-in token that may edit everything');
  });

  // Each edit: the tool, its arguments (given the ids made so far), and what must then be stored.
  const EDITS = [
    ['cut_range', () => ({ videoId: SPOKEN, id: 'cut-a', startMs: 6000, endMs: 6500 }), (state) => assert.ok(state.cuts.some((cut) => cut.id === 'cut-a'))],
    ['remove_cut', () => ({ videoId: SPOKEN, id: 'cut-a' }), (state) => assert.ok(!state.cuts.some((cut) => cut.id === 'cut-a'))],
    ['set_trim', () => ({ videoId: SPOKEN, startMs: 200 }), (state) => assert.equal(state.trim.startMs, 200)],
    ['delete_transcript_words', () => ({ videoId: SPOKEN, fromIndex: 7, toIndex: 8 }), (state) => assert.equal(state.cuts.length, 1)],
    ['restore_transcript_words', () => ({ videoId: SPOKEN, fromIndex: 7, toIndex: 8 }), (state) => assert.equal(state.cuts.length, 0)],
    ['delete_transcript_phrase', () => ({ videoId: SPOKEN, phrase: 'the new' }), (state) => assert.equal(state.cuts.length, 1)],
    ['remove_filler_words', () => ({ videoId: SPOKEN }), (state) => assert.equal(state.cuts.length, 2)],
    ['shorten_pauses', () => ({ videoId: SPOKEN, minPauseMs: 500, keptMs: 200 }), (state) => assert.ok(state.cuts.length >= 2)],
    ['upsert_zoom', () => ({ videoId: SPOKEN, id: 'zoom-a', startMs: 1000, endMs: 2500, scale: 1.5 }), (_state, record) => assert.ok(record.zoomEffects.some((zoom) => zoom.id === 'zoom-a'))],
    ['remove_zoom', () => ({ videoId: SPOKEN, id: 'zoom-a' }), (_state, record) => assert.ok(!record.zoomEffects.some((zoom) => zoom.id === 'zoom-a'))],
    ['upsert_text', () => ({ videoId: SPOKEN, id: 'title-a', startMs: 300, text: 'The new dashboard', theme: 'midnight' }), (state) => assert.ok(items(state).some((item) => item.id === 'title-a' && item.template?.theme === 'midnight'))],
    ['remove_text', () => ({ videoId: SPOKEN, id: 'title-a' }), (state) => assert.ok(!items(state).some((item) => item.id === 'title-a'))],
    ['upsert_object', () => ({ videoId: SPOKEN, id: 'box-a', kind: 'callout', startMs: 0, endMs: 2000 }), (state) => assert.ok(items(state).some((item) => item.id === 'box-a' && item.kind === 'callout'))],
    ['remove_object', () => ({ videoId: SPOKEN, id: 'box-a' }), (state) => assert.ok(!items(state).some((item) => item.id === 'box-a'))],
    ['set_layout', () => ({ videoId: CAMERA, id: 'layout-a', startMs: 500, endMs: 2500, view: 'split' }), (state) => assert.deepEqual(state.layoutSegments.map((segment) => segment.view), ['split'])],
    ['remove_layout', () => ({ videoId: CAMERA, id: 'layout-a' }), (state) => assert.equal((state.layoutSegments ?? []).length, 0)],
    ['set_camera', () => ({ videoId: CAMERA, shape: 'rounded', size: 0.3 }), (state) => assert.deepEqual([state.camera.shape, state.camera.size], ['rounded', 0.3])],
    ['set_output_aspect', () => ({ videoId: SPOKEN, aspect: '4:5' }), (state) => assert.equal(state.outputAspect, '4:5')],
    ['set_frame_style', () => ({ videoId: SPOKEN, preset: 'dark' }), (state) => assert.equal(state.frameStyle.radius, 16)],
    ['set_audio', () => ({ videoId: SPOKEN, fadeInMs: 500 }), (state) => assert.equal(state.audio.fadeInMs, 500)],
    ['timeline_add_audio_track', () => ({ videoId: SPOKEN, name: 'Beds' }), (state) => assert.ok(audio(state).some((track) => track.name === 'Beds'))],
    ['timeline_add_audio', () => ({ videoId: SPOKEN, id: 'whoosh', source: 'sfx:whoosh-short', startMs: 1000 }), (state) => assert.ok(audio(state).some((track) => track.name === 'SFX' && track.items.some((clip) => clip.id === 'whoosh')))],
    ['timeline_update_audio', () => ({ videoId: SPOKEN, id: 'whoosh', volume: 0.5 }), (state) => assert.equal(clip(state, 'whoosh').volume, 0.5)],
    ['timeline_set_ducking', () => ({ videoId: SPOKEN, strength: 0.5 }), (state) => assert.deepEqual([state.audioMix.ducking.enabled, state.audioMix.ducking.source], [true, 'transcript'])],
    ['timeline_add_media', () => ({ videoId: SPOKEN, id: 'gif-a', mediaId: GIF._id, startMs: 1000 }), (state) => assert.ok(items(state).some((item) => item.id === 'gif-a' && item.kind === 'gif' && item.endMs === 4000))],
    ['timeline_update_media', () => ({ videoId: SPOKEN, id: 'gif-a', loop: true, preset: 'pip-top-left' }), (state) => assert.equal(items(state).find((item) => item.id === 'gif-a').loop, true)],
    ['timeline_add_track', () => ({ videoId: SPOKEN, trackId: 'captions lane', name: 'Lane' }), (state) => assert.ok(state.tracks.some((track) => track.id === 'captionslane'))],
    ['timeline_update_track', () => ({ videoId: SPOKEN, trackId: 'captionslane', locked: true }), (state) => assert.equal(state.tracks.find((track) => track.id === 'captionslane').locked, true)],
    ['timeline_delete_track', () => ({ videoId: SPOKEN, trackId: 'keys' }), (state) => assert.ok(!state.tracks.some((track) => track.id === 'keys'))],
    ['timeline_add_text', () => ({ videoId: SPOKEN, id: 'layer-a', text: 'Weekly view', startMs: 3000, endMs: 5000, preset: 'subtitle' }), (state) => assert.ok(items(state).some((item) => item.id === 'layer-a'))],
    ['timeline_update_item', () => ({ videoId: SPOKEN, kind: 'text', id: 'layer-a', text: 'Your week', font: 'serif' }), (state) => assert.equal(items(state).find((item) => item.id === 'layer-a').text, 'Your week')],
    ['timeline_move_item', () => ({ videoId: SPOKEN, kind: 'text', id: 'layer-a', startMs: 4000 }), (state) => assert.deepEqual(range(items(state).find((item) => item.id === 'layer-a')), [4000, 6000])],
    ['timeline_delete_item', () => ({ videoId: SPOKEN, kind: 'text', id: 'layer-a' }), (state) => assert.ok(!items(state).some((item) => item.id === 'layer-a'))],
    ['apply_edits', () => ({ videoId: SPOKEN, operations: [{ type: 'cut_range', startMs: 7000, endMs: 7400 }, { type: 'upsert_text', id: 'batch-t', startMs: 0, endMs: 900, text: 'Batch' }] }), (state) => assert.ok(items(state).some((item) => item.id === 'batch-t'))],
    ['timeline_add_sticker', () => ({ videoId: SPOKEN, id: 'sticker-a', sticker: 'subscribe', startMs: 5000, endMs: 7000, motion: 'pop' }), (state) => assert.ok(items(state).some((item) => item.id === 'sticker-a' && item.kind === 'sticker'))],
    ['timeline_apply_preset', () => ({ videoId: SPOKEN, kind: 'motion', preset: 'pop-fade', itemId: 'batch-t' }), (state) => assert.equal(items(state).find((item) => item.id === 'batch-t').animation.out.type, 'fade')],
  ];
  const items = (state) => state.tracks.filter((track) => track.type === 'overlay').flatMap((track) => track.items);
  const audio = (state) => state.tracks.filter((track) => track.type === 'audio');
  const clip = (state, id) => audio(state).flatMap((track) => track.items).find((entry) => entry.id === id);
  const range = (item) => [item.startMs, item.endMs];

  it('lands every edit in project.json with one snapshot, and undo restores it deep-equal, table-driven', async () => {
    for (const [name, args, check] of EDITS) {
      const { videoId } = args();
      const before = await stored(videoId);
      const history = (await snapshots(videoId)).length;
      const reply = await call(name, args());
      const after = await stored(videoId);
      assert.equal(reply.changed, true, name);
      assert.equal(after.editRevision, before.editRevision + 1, name);
      assert.equal(reply.editRevision, after.editRevision, name);
      assert.equal((await snapshots(videoId)).length, history + 1, name);
      check(after.editState, after);

      const undone = await call('undo_last_edit', { videoId });
      assert.ok(undone.undone.startsWith('MCP: '), name);
      const restored = await stored(videoId);
      assert.deepEqual([restored.editState, restored.zoomEffects], [before.editState, before.zoomEffects], `${name}: undo restores the state`);
      // Keep the edit for the rows after it: they build on it.
      await call(name, args());
    }
  });

  it('saves a batch of 20 as one revision, and a refused batch saves nothing', async () => {
    const before = await stored(SPOKEN);
    const history = (await snapshots(SPOKEN)).length;
    const operations = Array.from({ length: 20 }, (_, i) => ({ type: 'upsert_zoom', id: `batch-zoom-${i}`, startMs: i * 300, endMs: i * 300 + 200 }));
    const reply = await call('apply_edits', { videoId: SPOKEN, expectedRevision: before.editRevision, operations });
    assert.equal(reply.results.length, 20);
    const after = await stored(SPOKEN);
    assert.equal(after.editRevision, before.editRevision + 1);
    assert.equal((await snapshots(SPOKEN)).length, history + 1);
    assert.equal(after.zoomEffects.filter((zoom) => zoom.id.startsWith('batch-zoom-')).length, 20);

    const refusals = [
      [{ operations: [...operations, { type: 'cut_range', startMs: '1000', endMs: 2000 }] }, 'operations[20] (cut_range): startMs must be a number'],
      [{ operations: Array.from({ length: 51 }, () => ({ type: 'set_audio' })) }, 'At most 50 operations per call'],
      [{ expectedRevision: before.editRevision, operations: [{ type: 'set_audio', gain: 0.2 }] }, `The project changed since you read it (now at revision ${after.editRevision}, you expected ${before.editRevision}). Read it again with get_video and retry.`],
      [{ operations: [{ type: 'timeline_add_text', text: 'x', startMs: 0, endMs: 500, trackId: 'captionslane' }] }, '"Lane" is locked. Unlock the track to change it.'],
      [{ operations: [{ type: 'timeline_add_sticker', emoji: '🔥abc', startMs: 0, endMs: 500 }] }, 'emoji must be one to eight emoji, such as 🔥 or 👉'],
      [{ operations: [{ type: 'timeline_add_media', mediaId: SONG._id }] }, '"Calm" is audio. Use timeline_add_audio for audio.'],
      [{ operations: [{ type: 'timeline_apply_preset', kind: 'format', preset: 'reel' }] }, 'Format presets make a new version: call timeline_apply_preset on its own (not inside apply_edits).'],
    ];
    for (const [args, message] of refusals) assert.equal(await refusal('apply_edits', { videoId: SPOKEN, ...args }), message);
    assert.equal((await stored(SPOKEN)).editRevision, after.editRevision, 'nothing saved');
    assert.equal((await snapshots(SPOKEN)).length, history + 1, 'no snapshot left');
  });

  it('looks the media of a call up once, and reads the list, limits and timeline', async () => {
    const lookups = calls('media:list').length;
    await call('apply_edits', { videoId: SPOKEN, operations: [{ type: 'timeline_add_media', id: 'gif-b', mediaId: GIF._id, startMs: 0 }, { type: 'timeline_update_media', id: 'gif-b', mediaId: GIF._id, opacity: 0.5 }] });
    assert.equal(calls('media:list').length, lookups + 1, 'one lookup for the call');
    assert.deepEqual(calls('media:list').at(-1), { kinds: ['picture', 'gif', 'video'], view: 'all', limit: 500 });
    await call('apply_edits', { videoId: SPOKEN, operations: [{ type: 'set_audio', gain: 0.9 }] });
    assert.equal(calls('media:list').length, lookups + 1, 'no media named, no lookup');

    const listed = await call('media_list', { limit: 500 });
    assert.deepEqual([listed.gifSearch, listed.media.map((item) => item.id)], [true, [GIF._id, SONG._id]]);
    assert.equal(calls('media:list').at(-1).limit, 200);
    const upload = await call('media_upload_url', { contentType: 'image/png', sizeBytes: 1.4 });
    assert.deepEqual([upload.method, upload.headers['Content-Type'], calls('media:prepareUpload').at(-1).sizeBytes], ['PUT', 'image/png', 1]);
    assert.equal(upload.limits.picture.maxBytes, 20 * 1048576);
    assert.equal((await call('media_finish_upload', { storageId: 'st1', name: 'Logo', width: 64, height: 64 })).id, 'pic_new');
    assert.equal((await call('media_search_gifs', { query: 'cat' })).attribution, 'Powered by GIPHY');

    const tracks = await call('timeline_list_tracks', { videoId: SPOKEN });
    assert.deepEqual(tracks.limits, { overlayTracks: 20, audioTracks: 10, items: 500, trackName: 60 });
    assert.ok(tracks.tracks.some((track) => track.type === 'audio' && track.name === 'SFX'));
    assert.ok((await call('audio_list_sound_effects', { query: 'whoosh' })).effects.every((effect) => effect.source.startsWith('sfx:')));
  });

  it('makes voiceovers on the account, polling the job to its end', async () => {
    assert.equal((await call('voiceover_list_voices')).enabled, true);
    jobReads = 0;
    const job = await call('voiceover_generate', { videoId: SPOKEN, startMs: 0, endMs: 3000, voice: 'eve' });
    assert.equal(job.status, 'done');
    assert.equal(calls('aiVoiceover:job').length, 3, 'read until done, a second apart');
    const sent = calls('aiVoiceover:generate').at(-1);
    assert.deepEqual([sent.source.kind, sent.source.segments.length, sent.localProjectId, sent.voice], ['transcript', 2, SPOKEN, 'eve']);
    assert.equal((await call('voiceover_status', {})).jobs[0].jobId, 'job1');
    jobReads = 0;
    assert.equal((await call('voiceover_regenerate_line', { jobId: 'job1', lineIndex: 0, text: 'Hi.' })).lines[0].status, 'done');
    assert.equal(await refusal('voiceover_generate', { script: 'x'.repeat(12001) }), 'A script can be up to 12,000 characters. Split it into parts.');
  });

  it('styles the captions, makes a Reel from Main and keeps the look as a template', async () => {
    const styled = await call('captions_style', { videoId: SPOKEN, preset: 'highlight' });
    assert.deepEqual([styled.captions, styled.style.animated, styled.style.burnIn], ['created', true, true]);
    const track = await main.played.invoke('get_caption_track', { id: SPOKEN });
    assert.deepEqual(track.cues.map((cue) => cue.text), TRANSCRIPT.segments.map((segment) => segment.text));

    const reel = await call('timeline_apply_preset', { videoId: SPOKEN, kind: 'format', preset: 'reel', title: 'Your week at a glance' });
    assert.deepEqual([reel.name, reel.captions, reel.captionStyle.preset], ['Reel', 'track', 'highlight']);
    const version = (await stored(SPOKEN)).versions.find((entry) => entry.id === reel.versionId);
    assert.equal(version.editState.outputAspect, '9:16');
    assert.equal((await call('timeline_apply_preset', { videoId: SPOKEN, kind: 'format', preset: 'reel' })).name, 'Reel 2');

    const saved = await call('template_save', { videoId: SPOKEN, versionId: reel.versionId, name: 'Weekly look' });
    assert.match(saved.summary, /^9:16 · highlight captions/);
    assert.deepEqual((await call('template_list')).templates.map((template) => template.name), ['Weekly look']);
    const applied = await call('template_apply', { videoId: CAMERA, templateId: saved.templateId });
    assert.equal((await stored(CAMERA)).versions.find((entry) => entry.id === applied.versionId).editState.outputAspect, '9:16');
    assert.equal(await refusal('template_apply', { videoId: CAMERA, templateId: 'gone' }), 'Template not found: gone. template_list lists the templates you can use.');
  });

  it("shows the agent's title, sticker and Reel in the open editor, which reloads on project-edited", async () => {
    await openInEditor(page(), SPOKEN);
    await call('apply_edits', {
      videoId: SPOKEN,
      operations: [
        { type: 'set_output_aspect', aspect: 'source' },
        // The editor opens at the recording's start: the trim starts there again so the overlays draw.
        { type: 'set_trim', startMs: 0 },
        { type: 'upsert_text', id: 'editor-title', startMs: 0, endMs: 4000, text: 'Meet the new dashboard', theme: 'aurora', layout: 'lower-third' },
        { type: 'timeline_add_sticker', id: 'editor-sticker', sticker: 'new', startMs: 0, endMs: 4000, x: 0.85, y: 0.2 },
      ],
    });
    await page().getByText('Updated by an AI agent', { exact: false }).first().waitFor({ timeout: 15_000 });
    await page().locator('[data-editor-state="ready"]').waitFor();
    await page().getByText('Meet the new dashboard').first().waitFor();
    // The sticker's red badge is painted where the agent put it.
    const red = () =>
      page().evaluate(() => {
        const canvas = document.querySelector('[data-compositor-canvas="overlays"]');
        if (canvas === null || canvas.width === 0) return 0;
        const [x, y, w, h] = [0.8, 0.12, 0.1, 0.16].map((f, i) => Math.round(f * (i % 2 === 0 ? canvas.width : canvas.height)));
        const data = canvas.getContext('2d').getImageData(x, y, w, h).data;
        let count = 0;
        for (let i = 0; i < data.length; i += 4) if (data[i] > 180 && data[i + 1] < 120 && data[i + 2] < 120 && data[i + 3] > 200) count += 1;
        return count;
      });
    await waitFor('the sticker drawn in the preview', async () => ((await red()) > 200 ? true : undefined));
    await shoot(page(), 'agent-edits-editor');

    const versions = page().getByRole('button', { name: 'Versions of this recording' });
    await versions.click();
    await page().getByRole('menuitem', { name: /^Reel\b/ }).first().click();
    await versions.filter({ hasText: 'Reel' }).waitFor();
    await page().locator('[data-editor-state="ready"]').waitFor();
    // 1.6 s in, between the cuts: the hook title and the first caption are on screen.
    const ruler = await page().locator('[data-ruler]').boundingBox();
    await page().mouse.click(ruler.x + ruler.width * (1600 / 8000), ruler.y + ruler.height / 2);
    await waitFor('the Reel drawn at the playhead', async () =>
      (await page().evaluate(() => {
        const canvas = document.querySelector('[data-compositor-canvas="overlays"]');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let painted = 0;
        for (let i = 3; i < data.length; i += 4) if (data[i] > 0) painted += 1;
        return painted > 1000;
      }))
        ? true
        : undefined,
    );
    await shoot(page(), 'agent-edits-reel');
  });
});
