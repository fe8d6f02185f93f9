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
  const templates = [];
  const calls = [];

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    const logged = (path, run) => (args) => (calls.push({ path, args }), run(args));
    Object.assign(cloud.functions, {
      'vantorixV2:listTemplates': logged('vantorixV2:listTemplates', () => templates),
      'vantorixV2:listInteractiveElements': logged('vantorixV2:listInteractiveElements', () => elements),
      'vantorixV2:listDocuments': logged('vantorixV2:listDocuments', () => []),
      'vantorixV2:listTaskProposals': logged('vantorixV2:listTaskProposals', () => [{ _id: 'tp_1', title: 'Fix the price flicker' }]),
      'vantorixV2:listTasks': logged('vantorixV2:listTasks', () => []),
      'vantorixV2:saveInteractiveElement': logged('vantorixV2:saveInteractiveElement', (args) => {
        elements.push({ _id: `el_${elements.length + 1}`, ...args, clicks: 0 });
        return { elementId: `el_${elements.length}` };
      }),
      'vantorixV2Actions:generateDirectorPlan': logged('vantorixV2Actions:generateDirectorPlan', () => ({
        headline: 'A shorter pricing tour',
        rationale: 'Even out the voice and frame the screen.',
        usedAi: true,
        items: [
          { id: 'audio-normalize', kind: 'audio', label: 'Balance voice loudness', description: 'Normalize the published audio and apply gentle speech cleanup.' },
          { id: 'template-apply', kind: 'template', label: 'Apply a branded layout', description: 'Add consistent framing, camera placement, and caption styling.' },
          { id: 'ai-title', kind: 'title', label: 'Suggest a clearer title', description: 'Pricing in one minute' },
        ],
        title: 'Pricing in one minute',
        summary: 'Pick the yearly plan and pay.',
      })),
      'videos:update': logged('videos:update', () => null),
      'vantorixV2:saveTemplate': logged('vantorixV2:saveTemplate', (args) => {
        templates.push({ _id: `tpl_${templates.length + 1}`, ...args });
        return { templateId: `tpl_${templates.length}` };
      }),
      'vantorixV2Actions:generateDocument': logged('vantorixV2Actions:generateDocument', (args) => ({
        _id: 'doc_1',
        kind: args.kind,
        title: 'Choosing a yearly plan',
        usedAi: true,
        markdown: '# Choosing a yearly plan\n\n1. Open the pricing page.\n2. Pick the yearly plan.\n3. Check the total before you pay.',
        screenshots: [
          { timestampMs: 0, caption: 'The pricing page' },
          { timestampMs: 2500, caption: 'The yearly plan' },
        ],
      })),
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

  const projectRecord = async () => JSON.parse(await readFile(join(opened.app.libraryDir, `${SHARED}.vantorix`, 'project.json'), 'utf8'));
  const captionTrack = async () => JSON.parse(await readFile(join(opened.app.libraryDir, `${SHARED}.vantorix`, 'captions.json'), 'utf8'));

  it('styles the captions word by word and saves the look with them', async () => {
    const { page } = opened;
    await page.getByRole('switch', { name: 'Animated word-by-word' }).click();
    await page.getByRole('radio', { name: 'Bounce' }).click();
    await page.getByText('The word being said jumps up').waitFor();
    await page.locator('[data-caption-style]').scrollIntoViewIfNeeded();
    await shoot(page, 'editor-enhance-caption-style');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    const style = await waitFor('the word-by-word style saved', async () => {
      const track = await captionTrack();
      return track.revision === 2 ? track.style : undefined;
    });
    assert.equal(style.preset, 'bounce');
    assert.equal(style.animated, true);
    assert.equal(style.burnIn, true);
  });

  it('lets AI Director plan the edit, applies it with Magic Polish and takes it back in one undo', async () => {
    const { page } = opened;
    await page.getByRole('button', { name: 'Create plan' }).click();
    await page.getByText('A shorter pricing tour').waitFor();
    const asked = calls.find((call) => call.path === 'vantorixV2Actions:generateDirectorPlan').args;
    assert.deepEqual({ ...asked }, { instruction: 'Make this concise, polished, and easy to follow', silenceRanges: [], hasCaptionTrack: true, hasTemplate: false, hasClickMarkers: false, videoId: 'vid_pricing' });
    await page.locator('[data-director-plan]').scrollIntoViewIfNeeded();
    await shoot(page, 'editor-enhance-director');
    await page.getByRole('button', { name: 'Apply 3 selected changes' }).click();
    await page.getByText('Magic Polish changes applied for review').first().waitFor();
    const polished = await waitFor('the polished edit saved', async () => {
      const record = await projectRecord();
      return record.editState?.frameStyle !== undefined ? record : undefined;
    });
    assert.deepEqual(polished.editState.frameStyle.background, { kind: 'color', color: '#eef1f7' });
    assert.equal(polished.title, 'Pricing in one minute');
    assert.equal(polished.description, 'Pick the yearly plan and pay.');
    assert.deepEqual({ ...calls.find((call) => call.path === 'videos:update').args }, { title: 'Pricing in one minute', description: 'Pick the yearly plan and pay.', videoId: 'vid_pricing' });
    assert.equal((await captionTrack()).style.preset, 'karaoke');

    await page.keyboard.press('Control+z');
    await waitFor('the polish undone in one step', async () => ((await projectRecord()).editState?.frameStyle === undefined ? true : undefined));
  });

  it('applies a built-in template and saves the current look as a template', async () => {
    const { page } = opened;
    await page.locator('[data-template="Social pop"]').getByRole('button', { name: 'Apply' }).click();
    await page.getByText('Social pop applied').first().waitFor();
    await waitFor('the template saved with the edit', async () => ((await projectRecord()).editState?.frameStyle?.background?.color === '#111827' ? true : undefined));
    await page.getByRole('button', { name: 'Save current as template' }).click();
    await page.getByRole('textbox', { name: 'Template name' }).fill('Pricing brand');
    await page.locator('form').filter({ has: page.getByRole('textbox', { name: 'Template name' }) }).getByRole('button', { name: 'Save' }).click();
    await page.getByText('Template saved').first().waitFor();
    await page.locator('[data-template="Pricing brand"]').getByText('Saved on Vantorix').waitFor();
    await page.locator('[data-template="Social pop"]').scrollIntoViewIfNeeded();
    await shoot(page, 'editor-enhance-templates');
    const saved = calls.find((call) => call.path === 'vantorixV2:saveTemplate').args;
    assert.deepEqual({ ...saved }, { name: 'Pricing brand', background: '#eef1f7', screenPadding: 32, screenRadius: 26, screenShadow: true, cameraPosition: 'bottom_right', captionPreset: 'pop' });
  });

  it('writes a visual SOP from the transcript and shows it to copy or download', async () => {
    const { page } = opened;
    await page.locator('[data-document-kinds]').getByRole('button', { name: 'SOP', exact: true }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText('Choosing a yearly plan').first().waitFor();
    assert.deepEqual({ ...calls.find((call) => call.path === 'vantorixV2Actions:generateDocument').args }, { kind: 'sop', videoId: 'vid_pricing' });
    await shoot(page, 'editor-enhance-document');
    await dialog.getByRole('button', { name: 'Download .md' }).click();
    await page.getByText("Saved in the project's exports folder").first().waitFor();
    const markdown = await readFile(join(opened.app.libraryDir, `${SHARED}.vantorix`, 'exports', 'Choosing-a-yearly-plan.md'), 'utf8');
    assert.match(markdown, /^# Choosing a yearly plan/);
    await dialog.getByRole('button', { name: '0:02 · The yearly plan' }).click();
    await dialog.waitFor({ state: 'detached' });
  });
});
