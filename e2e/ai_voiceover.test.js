import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { waitFor } from './support/deadline.js';
import { writeRecording } from './support/editor_fixture.js';
import { openInEditor } from './support/editor_page.js';
import { FRAME_QUERIES } from './support/frame_queries.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage, pointAtStandIns } from './support/signed_in_main_page.js';
import { attachSyncBackend } from './support/sync_backend.js';

const PROJECT = '1a2b3c4d-0000-4000-8000-0000000000a1';

describe('AI voiceover in the editor, in Chromium against the headless core', () => {
  let cloud;
  let sync;
  let opened;
  let recording;
  const generated = [];
  let job = null;

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    sync = attachSyncBackend(cloud.backend.server, {
      accepts: (token) => cloud.state.issued.includes(token),
      queries: {
        ...FRAME_QUERIES,
        'aiVoiceover:status': () => ({
          enabled: true,
          providers: [{ id: 'xai', label: 'xAI · Grok', voices: [{ id: 'eve', name: 'Eve', description: 'Warm and clear' }], speed: { min: 0.75, max: 1.5, step: 0.05 }, sourceLabel: "Vantorix's key" }],
          defaultProvider: 'xai',
          defaultVoice: 'eve',
          provider: 'xAI',
          limits: { maxScriptChars: 12000 },
          usage: { text: '2 of 60 minutes used this month' },
        }),
        'aiVoiceover:recentJobs': () => (job === null ? [] : [job.jobId]),
        'aiVoiceover:job': () => job,
        'mediaOverlays:sources': () => [],
        'audioTracks:mediaUrls': () => [],
      },
      mutations: {
        'aiVoiceover:generate': ({ args }) => {
          generated.push(args);
          const sentences = args.source.text.split(/(?<=\.)\s+/);
          job = {
            jobId: 'job_1',
            status: 'done',
            progress: { done: sentences.length, total: sentences.length, failed: 0 },
            lines: sentences.map((text, index) => ({ index, text, status: 'done', assetId: `media_vo${index}`, asset: { url: `${cloud.backend.url}/vo${index}.mp3` }, durationMs: 1200, provider: 'xai', voice: 'eve', speed: args.speed })),
          };
          void sync.refresh();
          return { jobId: 'job_1' };
        },
      },
    });
    opened = await openSignedInMainPage(cloud, { width: 1440, height: 900 });
    recording = await writeRecording(opened.app.libraryDir, PROJECT, { title: 'Checkout tour', seconds: 6 });
    await pointAtStandIns(opened, cloud);
  });

  after(async () => {
    sync?.close();
    await opened?.close();
    await cloud?.close();
  });

  it('narrates a typed script and places its lines on the voiceover track as one undo step', async () => {
    const { page } = opened;
    await openInEditor(page, PROJECT);
    await page.getByRole('button', { name: /^AI voice/ }).click();
    const dialog = page.getByRole('dialog', { name: 'AI voiceover' });
    await dialog.getByRole('textbox', { name: 'Script' }).fill('Open the cart. Then pay with one click.');
    await dialog.getByText('2 lines').waitFor();
    await shoot(page, 'editor-ai-voiceover');
    await dialog.getByRole('button', { name: 'Generate' }).click();
    await dialog.getByText('2 of 2 made').waitFor();
    assert.deepEqual(generated, [{ source: { kind: 'script', text: 'Open the cart. Then pay with one click.' }, provider: 'xai', voice: 'eve', speed: 1, localProjectId: PROJECT }]);
    await shoot(page, 'editor-ai-voiceover-lines');
    await dialog.getByRole('button', { name: 'Place on a voiceover track' }).click();
    await page.getByText('Placed 2 lines on the Voiceover track').waitFor();
    const clips = await waitFor('the voiceover saved in project.json', async () => {
      const record = JSON.parse(await readFile(recording.file, 'utf8'));
      // The stored form keeps the tracks at the top of the edit.
      const tracks = record.editState?.tracks ?? [];
      const voiceover = tracks.find((track) => track.name === 'Voiceover');
      return voiceover?.items?.length === 2 ? voiceover.items : undefined;
    });
    assert.deepEqual(clips.map((clip) => [clip.mediaId, clip.role, clip.startMs, clip.endMs]), [['media_vo0', 'voiceover', 0, 1200], ['media_vo1', 'voiceover', 1450, 2650]]);
    // One step: a single undo takes both lines away.
    await page.locator('header').getByRole('button', { name: 'Undo' }).click();
    await waitFor('the voiceover undone in project.json', async () => {
      const record = JSON.parse(await readFile(recording.file, 'utf8'));
      return (record.editState?.tracks ?? []).some((track) => track.name === 'Voiceover' && track.items.length > 0) ? undefined : true;
    });
  });

  it("opens the library's Media tab, where the made lines are kept", async () => {
    const { page } = opened;
    await page.getByRole('button', { name: /^AI voice/ }).click();
    const dialog = page.getByRole('dialog', { name: 'AI voiceover' });
    await dialog.getByText('2 of 2 made').waitFor();
    await dialog.getByRole('button', { name: 'Media', exact: true }).click();
    await page.locator('[data-screen="library"][data-library-tab="media"]').waitFor();
  });
});
