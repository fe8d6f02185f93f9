import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, open, readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { openInEditor } from './support/editor_page.js';
import { waitFor } from './support/deadline.js';
import { chooseOption, optionLabels } from './support/select.js';
import { writeProject } from './support/library_fixture.js';
import { shoot as shootPage } from './support/screenshots.js';

const run = promisify(execFile);
const SPEECH = resolve(import.meta.dirname, '..', 'scripts', 'whisper', 'node_modules', 'nodejs-whisper', 'cpp', 'whisper.cpp', 'samples', 'jfk.mp3');
const BASE_MODEL_BYTES = 147951465;
const SMALL_MODEL_BYTES = 487601967;

/**
 * The speech-model server as the tests want it: the Fast model's body goes out slowly in 1 MiB
 * pieces and stops after 9 MiB (a download that is still running), every other file is refused.
 */
async function startModelServer() {
  const requests = [];
  const open_ = new Set();
  const server = createServer((request, response) => {
    requests.push(request.url);
    if (request.url !== '/ggml-base.bin') {
      response.writeHead(404, { 'content-type': 'text/plain' }).end('missing');
      return;
    }
    response.writeHead(200, { 'content-type': 'application/octet-stream', 'content-length': String(BASE_MODEL_BYTES) });
    open_.add(response);
    let sent = 0;
    const piece = Buffer.alloc(1 << 20, 7);
    const timer = setInterval(() => {
      if (sent >= 9 || response.destroyed) return clearInterval(timer);
      response.write(piece);
      sent += 1;
    }, 100);
    response.on('close', () => {
      clearInterval(timer);
      open_.delete(response);
    });
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    requests,
    close: async () => {
      for (const response of open_) response.destroy();
      await new Promise((done) => server.close(done));
    },
  };
}

describe('local transcription in the settings, the Transcripts screen and the editor', () => {
  let models;
  let app;
  let browser;
  let page;
  const shoot = (name) => shootPage(page, name);
  const ids = { speech: '0f8fad5b-d9cb-469f-a165-000000000031', silent: '0f8fad5b-d9cb-469f-a165-000000000032' };

  before(async () => {
    models = await startModelServer();
    app = await startApplication({ env: { VANTORIX_SPEECH_MODELS_URL: models.url } });
    await app.hostLine('the setup done', (line) => line.op === 'setup-done', 30_000);
    const speech = await writeProject(app.libraryDir, ids.speech, { title: 'Kennedy speech', durationMs: 11_000, createdAt: Date.now() });
    await run('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'color=c=0x334155:size=640x360:rate=30', '-i', SPEECH, '-shortest', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', '-c:a', 'aac', join(speech, 'screen.mp4')]);
    const record = JSON.parse(await readFile(join(speech, 'project.json'), 'utf8'));
    record.files.screen = 'screen.mp4';
    await import('node:fs/promises').then(({ writeFile }) => writeFile(join(speech, 'project.json'), JSON.stringify(record, null, 2)));
    await writeProject(app.libraryDir, ids.silent, {
      title: 'Team sync',
      createdAt: Date.now() - 86_400_000,
      durationMs: 65_000,
      transcript: { status: 'error', engine: 'whisper-base', language: null, error: 'This video has no audio to transcribe.', wordCount: 0, updatedAt: 1 },
    });
    browser = await startBrowser();
    page = await browser.context.newPage();
    await page.setViewportSize({ width: 1280, height: 860 });
    await page.goto(app.mainUrl);
    await page.locator('[data-screen="library"]').waitFor();
  });

  after(async () => {
    await browser?.close();
    await app?.stop();
    await models?.close();
  });

  it('chooses the model and the automatic transcription in the settings', async () => {
    await mkdir(join(app.dataDir, 'models'), { recursive: true });
    const small = await open(join(app.dataDir, 'models', 'ggml-small.bin'), 'w');
    await small.truncate(SMALL_MODEL_BYTES);
    await small.close();
    await app.control('tray-click', { id: 'settings' });
    await page.locator('[data-settings-nav="transcription"]').click();
    const section = page.locator('[data-settings-section="transcription"]');
    const select = section.locator('#whisper-model');
    await select.waitFor();
    assert.deepEqual(await optionLabels(page, select), ['Fast · 141.1 MB', 'Balanced · 465.0 MB · downloaded', 'Best · 547.4 MB']);
    await section.getByText('Whisper base. Quick on any computer; good for clear speech. Downloaded the first time you transcribe.').waitFor();
    await shoot('transcription-settings');

    await section.locator('#auto-transcribe').click();
    const stored = () => readFile(join(app.dataDir, 'transcription.json'), 'utf8').then(JSON.parse, () => null);
    assert.deepEqual(await waitFor('the switch saved', async () => ((await stored())?.autoTranscribe === false ? stored() : undefined)), { model: 'base', autoTranscribe: false });
    await chooseOption(page, select, 'Best · 547.4 MB');
    await waitFor('the model saved', async () => ((await stored())?.model === 'large-v3-turbo' ? true : undefined));
    await section.getByText('Whisper large-v3 turbo (quantized). The most accurate; best on a fast processor. Downloaded the first time you transcribe.').waitFor();
    await chooseOption(page, select, 'Fast · 141.1 MB');
    await waitFor('the model saved again', async () => ((await stored())?.model === 'base' ? true : undefined));
  });

  it('lists the recordings on this computer, follows a download and stops it', async () => {
    await page.keyboard.press('Escape');
    await page.locator('[data-sidebar-item="transcripts"]').click();
    const list = page.locator('[data-local-transcripts]');
    const speech = list.locator(`[data-transcript-row="${ids.speech}"]`);
    await speech.waitFor();
    await list.getByText('Transcribed on this computer with Whisper (Fast). Nothing is uploaded. The first one downloads the Fast model (141.1 MB).').waitFor();
    assert.deepEqual(await list.getByRole('radio').allTextContents(), ['All 2', 'Ready 0', 'Not transcribed 2']);
    await list.locator(`[data-transcript-row="${ids.silent}"]`).getByText('This video has no audio to transcribe.').waitFor();
    await shoot('transcripts-on-this-computer');

    await speech.getByRole('button', { name: 'Transcribe' }).click();
    await speech.locator('[data-stage-text]', { hasText: /Downloading the Fast model \d+%/ }).waitFor({ timeout: 30_000 });
    await shoot('transcripts-downloading');
    assert.ok(models.requests.includes('/ggml-base.bin'));
    await speech.getByRole('button', { name: 'Stop' }).click();
    await speech.getByText('Transcription was stopped.').waitFor({ timeout: 30_000 });
    await speech.getByRole('button', { name: 'Retry' }).waitFor();
    await assert.rejects(stat(join(app.dataDir, 'models', 'ggml-base.bin.part')), { code: 'ENOENT' });
  });

  it('shows the editor status block and what a failed run says', async () => {
    // A file of the Fast model's size: counted as downloaded, but no model whisper.cpp can load.
    const base = await open(join(app.dataDir, 'models', 'ggml-base.bin'), 'w');
    await base.truncate(BASE_MODEL_BYTES);
    await base.close();
    await openInEditor(page, ids.speech);
    await page.locator('[data-screen="editor"] [data-tool-rail] [data-tool="transcript"]').click();
    const pane = page.locator('[data-transcript-pane]');
    await pane.locator('[data-transcript-status="error"]').getByText('Transcription was stopped.').waitFor();
    await shoot('editor-transcript-stopped');
    await pane.getByRole('button', { name: 'Retry transcription' }).click();
    await pane
      .locator('[data-transcript-status="error"]')
      .getByText('Could not load the transcription model: Failed to create a new whisper context.')
      .waitFor({ timeout: 60_000 });
    await shoot('editor-transcript-failed');
    const record = JSON.parse(await readFile(join(app.libraryDir, `${ids.speech}.vantorix`, 'project.json'), 'utf8'));
    assert.equal(record.transcript.status, 'error');
    assert.equal(record.transcript.engine, 'whisper-base');
  });
});
