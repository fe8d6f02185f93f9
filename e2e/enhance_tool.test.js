import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { waitFor } from './support/deadline.js';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { writeRecording } from './support/editor_fixture.js';
import { openInEditor } from './support/editor_page.js';
import { FRAME_QUERIES } from './support/frame_queries.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage, pointAtStandIns } from './support/signed_in_main_page.js';
import { attachSyncBackend } from './support/sync_backend.js';

const SHARED = '1a2b3c4d-0000-4000-8000-0000000000e5';
const LOCAL = '1a2b3c4d-0000-4000-8000-0000000000e6';

describe("the editor's Enhance tool in Chromium against the headless core", () => {
  let cloud;
  let sync;
  let opened;
  const elements = [{ _id: 'el_1', kind: 'chapter', label: 'Intro', startMs: 0, endMs: 500, clicks: 3 }];
  const calls = [];

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    const logged = (path, run) => (args) => (calls.push({ path, args }), run(args));
    Object.assign(cloud.functions, {
      'vantorixV2:listTemplates': logged('vantorixV2:listTemplates', () => []),
      'vantorixV2:listInteractiveElements': logged('vantorixV2:listInteractiveElements', () => elements),
      'vantorixV2:listDocuments': logged('vantorixV2:listDocuments', () => []),
      'vantorixV2:listTaskProposals': logged('vantorixV2:listTaskProposals', () => [{ _id: 'tp_1', title: 'Fix the price flicker' }]),
      'vantorixV2:listTasks': logged('vantorixV2:listTasks', () => []),
      'vantorixV2:saveInteractiveElement': logged('vantorixV2:saveInteractiveElement', (args) => {
        elements.push({ _id: `el_${elements.length + 1}`, ...args, clicks: 0 });
        return { elementId: `el_${elements.length}` };
      }),
    });
    sync = attachSyncBackend(cloud.backend.server, { accepts: (token) => cloud.state.issued.includes(token), queries: { ...FRAME_QUERIES, 'mediaOverlays:sources': () => [], 'audioTracks:mediaUrls': () => [] } });
    opened = await openSignedInMainPage(cloud, { width: 1440, height: 900 });
    const shared = await writeRecording(opened.app.libraryDir, SHARED, { title: 'Pricing tour', seconds: 6 });
    const record = JSON.parse(await readFile(shared.file, 'utf8'));
    record.transcript = { status: 'done', engine: 'whisper-base', language: 'en', wordCount: 9, updatedAt: 1 };
    await writeFile(
      join(dirname(shared.file), 'transcript.json'),
      JSON.stringify({ schema: 'vantorix.desktop.transcript', version: 1, engine: 'whisper-base', language: 'en', wordTiming: 'estimated', durationMs: 6000, segments: [{ start: 0, end: 2000, text: 'Open the pricing page.' }, { start: 2500, end: 5000, text: 'Pick the yearly plan.' }], words: [], createdAt: 1 }),
    );
    record.cloud = { videoId: 'vid_pricing', shareUrl: `${cloud.web.url}/s/vid_pricing`, server: `${cloud.web.url}/`, editRevision: 0, uploadedAt: Date.now() };
    await writeFile(shared.file, JSON.stringify(record, null, 2));
    await writeRecording(opened.app.libraryDir, LOCAL, { title: 'Local only', seconds: 4 });
    await pointAtStandIns(opened, cloud);
  });

  after(async () => {
    sync?.close();
    await opened?.close();
    await cloud?.close();
  });

  it('asks to upload a recording only on this computer', async () => {
    const { page } = opened;
    await openInEditor(page, LOCAL);
    await page.getByRole('button', { name: 'Enhance', exact: true }).click();
    await page.locator('[data-enhance-card="none"]').first().getByText('Upload to Vantorix to use this').waitFor();
    assert.equal(calls.filter((call) => call.path !== 'vantorixV2:listTemplates').length, 0);
    await shoot(page, 'editor-enhance-unshared');
  });

  it("adds a chapter to the shared recording's cloud video", async () => {
    const { page } = opened;
    await openInEditor(page, SHARED);
    await page.getByRole('button', { name: 'Enhance', exact: true }).click();
    await page.getByText('chapter: Intro').waitFor();
    for (const path of ['vantorixV2:listInteractiveElements', 'vantorixV2:listTasks']) {
      assert.deepEqual(calls.find((call) => call.path === path)?.args, { videoId: 'vid_pricing' });
    }
    await page.getByRole('textbox', { name: 'Chapter title' }).fill('Checkout');
    await page.getByRole('button', { name: 'Add at playhead' }).first().click();
    await page.getByText('chapter: Checkout').waitFor();
    const saved = calls.find((call) => call.path === 'vantorixV2:saveInteractiveElement').args;
    assert.deepEqual({ ...saved }, { kind: 'chapter', startMs: 0, endMs: 500, label: 'Checkout', x: 0.5, y: 0.5, width: 0.4, height: 0.12, required: false, videoId: 'vid_pricing' });
    await shoot(page, 'editor-enhance');
  });

  it('makes the caption track from the transcript and saves it beside the project', async () => {
    const { page } = opened;
    await page.getByRole('button', { name: 'Create from transcript' }).click();
    await page.getByText('Caption track saved').first().waitFor();
    const track = await waitFor('captions.json written', async () => {
      try {
        return JSON.parse(await readFile(join(opened.app.libraryDir, `${SHARED}.vantorix`, 'captions.json'), 'utf8'));
      } catch {
        return undefined;
      }
    });
    assert.deepEqual(track.cues.map((cue) => [cue.text, cue.startMs, cue.endMs]), [['Open the pricing page.', 0, 2000], ['Pick the yearly plan.', 2500, 5000]]);
    assert.equal(track.revision, 1);
    await page.getByRole('textbox', { name: 'Caption 2' }).waitFor();
    await shoot(page, 'editor-enhance-captions');
  });
});
