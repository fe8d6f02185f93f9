import assert from 'node:assert/strict';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { freePort } from './support/application.js';
import { ALL_TOOLS, assertToolList } from './support/agent_tools.js';
import { connectAgent, openAgentsHarness, toolValue } from './support/agents_harness.js';
import { waitFor } from './support/deadline.js';
import { openInEditor } from './support/editor_page.js';
import { probeFile } from './support/ffprobe.js';
import { writeProject } from './support/library_fixture.js';
import { makeVideo } from './support/media.js';
import { shoot as shootPage } from './support/screenshots.js';

const FRESH = '7a1d0c5e-0000-4000-8000-0000000a9e01';
const EDITED = '7a1d0c5e-0000-4000-8000-0000000a9e02';
const EVERYTHING = { editing: 'edit', export: 'edit', sharing: 'edit', library: 'edit', screenshots: 'edit', sops: 'edit', docs: 'edit', bugs: 'edit' };
const CURSOR = { clicks: [{ tMs: 400, x: 0.25, y: 0.5, button: 'left' }, { tMs: 900, x: 0.7, y: 0.3, button: 'left' }], samples: [] };
const KEYS = { capture: 'all', style: { position: 'top' }, secureInput: [], events: [{ tMs: 300, kind: 'text', label: 'h' }, { tMs: 400, kind: 'text', label: 'i' }] };
const WORDS = ['Open', 'the', 'settings', 'and', 'save'].map((text, i) => ({ start: i * 300, end: i * 300 + 250, text }));
const TRANSCRIPT = {
  schema: 'vantorix.desktop.transcript',
  version: 1,
  engine: 'whisper-base',
  language: 'en',
  wordTiming: 'word',
  durationMs: 2000,
  segments: [{ start: 0, end: 1500, text: 'Open the settings and save' }],
  words: WORDS,
  createdAt: 1,
};

describe('agents find, read, rename, version, render and share recordings and screenshots in the library window', () => {
  let harness;
  let client;
  const shoot = (name) => shootPage(harness.page, name);
  const call = async (name, args = {}) => toolValue(await client.callTool({ name, arguments: args }));
  const refusal = async (name, args) => {
    const result = await client.callTool({ name, arguments: args });
    assert.equal(result.isError, true, name);
    return result.content[0].text;
  };
  const shots = () => join(harness.app.libraryDir, 'Screenshots');
  const stored = async (id) => JSON.parse(await readFile(join(harness.app.libraryDir, `${id}.vantorix`, 'project.json'), 'utf8'));

  before(async () => {
    harness = await openAgentsHarness();
    const library = harness.app.libraryDir;
    const fresh = await writeProject(
      library,
      FRESH,
      {
        title: 'Never opened',
        durationMs: 2000,
        width: 640,
        height: 360,
        createdAt: 2000,
        files: { screen: null, cursor: 'cursor.json', keys: 'keys.json' },
        pausedRanges: [[1200, 1500]],
        transcript: { status: 'done', engine: 'whisper-base', language: 'en', wordCount: 5, updatedAt: 1 },
      },
      'testsrc2',
    );
    await writeFile(join(fresh, 'cursor.json'), JSON.stringify(CURSOR));
    await writeFile(join(fresh, 'keys.json'), JSON.stringify(KEYS));
    await writeFile(join(fresh, 'transcript.json'), JSON.stringify(TRANSCRIPT));
    await writeProject(library, EDITED, { title: 'Clip 10', durationMs: 2000, width: 640, height: 360, createdAt: 1000, editState: { version: 3, tracks: [], cuts: [] }, editRevision: 2 }, 'smptehdbars');
    await mkdir(shots(), { recursive: true });
    await makeVideo(join(shots(), 'Clip 2.png'), { size: '320x200', codec: [], extra: ['-frames:v', '1'] });
    const port = await freePort();
    await harness.invoke('save_local_mcp_settings', { settings: { enabled: true, port } });
    const { token } = await harness.invoke('create_local_mcp_token', { name: 'Every tool', permissions: EVERYTHING });
    client = await waitFor('the library window to answer agents', async () => connectAgent(port, token).catch(() => undefined));
  });
  after(async () => {
    await client?.close();
    await harness?.close();
  });

  it('lists every built tool with its schema', async () => {
    assertToolList(assert, (await client.listTools()).tools, ALL_TOOLS, 'a token with every area');
  });

  it('lists the library as its window does and reads a project never opened in the editor', async () => {
    const listed = await call('list_videos', { type: 'all', sort: 'name' });
    assert.deepEqual(listed.map((entry) => entry.title), ['Clip 2', 'Clip 10', 'Never opened']);
    assert.deepEqual((await call('list_screenshots')).map((shot) => [shot.screenshotId, shot.width, shot.height]), [['Clip 2.png', 320, 200]]);

    const video = await call('get_video', { videoId: FRESH });
    assert.deepEqual(video.editState.interactions.clicks.map((click) => click.id), ['click-1', 'click-2']);
    assert.deepEqual(video.editState.cuts, [{ id: 'pause-1', startMs: 1200, endMs: 1500 }]);
    assert.deepEqual(video.editState.interactions.keys.map((key) => key.label), ['h', 'hi']);
    assert.ok(video.zoomEffects.length > 0);
    assert.equal(video.editedDurationMs, 1700);
    assert.deepEqual(video.transcript, { status: 'done', wordTiming: 'word', wordCount: 5 });

    const page = await call('get_transcript', { videoId: FRESH, fromMs: 500, limit: 2 });
    assert.deepEqual(page.words.map((word) => [word.index, word.text, word.state]), [[1, 'the', 'kept'], [2, 'settings', 'kept']]);
    assert.equal(page.nextOffset, 2);
  });

  it('renames a video and a screenshot and moves a screenshot to the Trash', async () => {
    assert.deepEqual(await call('rename_video', { videoId: EDITED, title: '  Launch demo ' }), { videoId: EDITED, title: 'Launch demo', previousTitle: 'Clip 10', changed: true });
    assert.equal((await stored(EDITED)).title, 'Launch demo');
    const renamed = await call('rename_screenshot', { screenshotId: 'Clip 2.png', title: 'Board' });
    assert.deepEqual([renamed.screenshotId, renamed.previousScreenshotId, renamed.changed], ['Board.png', 'Clip 2.png', true]);
    assert.deepEqual(await readdir(shots()), ['Board.png']);
    await harness.page.locator('[data-screen="library"]').getByText('Launch demo').first().waitFor();
    await shoot('agent-renamed-in-library');
    assert.deepEqual(await call('delete_screenshot', { screenshotId: 'Board.png' }), { screenshotId: 'Board.png', title: 'Board', movedToTrash: true });
    assert.deepEqual(await readdir(shots()), []);
    assert.deepEqual(await readdir(join(harness.app.home, '..', 'data', 'Trash', 'files')), ['Board.png']);
    assert.match(await refusal('delete_screenshot', { screenshotId: 'Board.png' }), /^Screenshot not found: Board\.png\./);
  });

  it('makes, clips, renames, chooses and deletes versions, table-driven', async () => {
    const steps = [
      ['create_version', { videoId: EDITED, from: 'blank' }, (reply) => assert.equal(reply.created.name, 'Version 2')],
      ['create_clip', { videoId: EDITED, startMs: 200, endMs: 1400 }, (reply) => assert.deepEqual([reply.created.name, reply.range], ['Clip 1', { startMs: 200, endMs: 1400 }])],
      ['create_clip', { videoId: FRESH, fromIndex: 3, toIndex: 1 }, (reply) => assert.deepEqual(reply.range, { startMs: 300, endMs: 1150 })],
      ['list_versions', { videoId: EDITED }, (reply) => assert.deepEqual(reply.versions.map((entry) => entry.name), ['Main', 'Version 2', 'Clip 1'])],
    ];
    for (const [name, args, check] of steps) check(await call(name, args));
    const [, blank, clip] = (await call('list_versions', { videoId: EDITED })).versions;
    const updated = await call('update_version', { videoId: EDITED, versionId: clip.versionId, name: 'Teaser', makeDefault: true });
    assert.deepEqual([updated.defaultVersionId, updated.versions[2].name], [clip.versionId, 'Teaser']);
    assert.equal((await stored(EDITED)).versions.find((version) => version.id === clip.versionId).name, 'Teaser');
    const deleted = await call('delete_version', { videoId: EDITED, versionId: blank.versionId });
    assert.deepEqual(deleted.versions.map((entry) => entry.name), ['Main', 'Teaser']);

    // The editor's versions menu lists the agent's clip under its new name.
    await openInEditor(harness.page, EDITED);
    await harness.page.getByRole('button', { name: 'Versions of this recording' }).click();
    const menu = harness.page.getByRole('menu', { name: 'Versions' });
    await menu.getByText('Teaser').first().waitFor();
    await shoot('agent-clip-in-versions-menu');
    await harness.page.keyboard.press('Escape');
    assert.equal(await refusal('delete_version', { videoId: EDITED, versionId: 'main' }), "Main is the recording's own edit and cannot be deleted.");
  });

  it('makes a themed thumbnail, renders the published video and refuses to share it signed out', async () => {
    const themes = await call('list_title_themes');
    assert.equal(themes.defaultTheme, 'classic');
    const thumbnail = await call('set_thumbnail', { videoId: EDITED, theme: 'classic', title: 'Launch demo', frameMs: 1000 });
    assert.deepEqual([thumbnail.status, thumbnail.theme, thumbnail.frameMs, thumbnail.cloud], ['done', 'classic', 1000, 'not-uploaded']);
    const jpeg = await probeFile(join(harness.app.libraryDir, `${EDITED}.vantorix`, 'thumbnail.jpg'));
    assert.deepEqual(jpeg.streams.map((stream) => [stream.codec, stream.width, stream.height]), [['mjpeg', 1280, 720]]);

    const started = await call('request_export', { videoId: FRESH });
    assert.deepEqual([started.status, started.alreadyQueued], ['rendering', false]);
    const status = await waitFor('the published video of the agent\'s render', async () => {
      const now = await call('get_export_status', { videoId: FRESH });
      assert.notEqual(now.published.status, 'error', now.published.error);
      return now.published.current ? now : undefined;
    }, 60_000);
    const published = await probeFile(join(harness.app.libraryDir, `${FRESH}.vantorix`, (await stored(FRESH)).published.file));
    // The pause from 1.2 s to 1.5 s is cut, so the published video lasts 1.7 s.
    assert.ok(Math.abs(published.durationMs - 1700) < 120, `published ${published.durationMs} ms`);
    assert.equal(status.published.durationMs, 1700);
    assert.equal((await call('request_export', { videoId: FRESH })).alreadyCurrent, true);
    assert.equal(
      await refusal('share_video', { videoId: FRESH, visibility: 'public' }),
      'Vantorix Desktop is not signed in. Ask the owner to sign in under Settings → Vantorix account, then try again.',
    );
  });
});
