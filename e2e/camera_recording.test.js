import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readdir, stat } from 'node:fs/promises';
import { basename, join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import { promisify } from 'node:util';
import { waitFor } from './support/deadline.js';
import { invokeAsWindow } from './support/editor_page.js';
import { probeFile } from './support/ffprobe.js';
import { startCameraSession } from './support/camera_session.js';

const run = promisify(execFile);

const PAUSE_MS = 2_000;

/** The black stretches ffmpeg finds in a video, in milliseconds. */
async function blackStretches(path) {
  const { stderr } = await run('ffmpeg', ['-hide_banner', '-i', path, '-vf', 'blackdetect=d=0.5:pix_th=0.05', '-an', '-f', 'null', '-'], { maxBuffer: 16 * 1024 * 1024 });
  return [...stderr.matchAll(/black_start:([\d.]+) black_end:([\d.]+)/g)].map(([, start, end]) => ({ startMs: Number(start) * 1000, endMs: Number(end) * 1000 }));
}

const sizeOf = async (path) => (await stat(path).catch(() => null))?.size ?? 0;

/** The camera's partial file in a project folder once the first piece made it, by the recorder's format. */
async function partialFile(dir) {
  const name = (await readdir(dir)).find((entry) => /^camera\.(webm|mp4)\.part$/.test(entry));
  return name === undefined ? undefined : join(dir, name);
}

describe('recording the camera beside the screen, in Chromium against the headless application', () => {
  let stop;
  let app;
  let browser;
  let bar;
  let events;
  let preview;
  let asked = 0;
  const ask = (command) => events.ask(`e2e-${(asked += 1)}`, command);
  // A take a failed test left running would refuse the next test's start.
  let running = false;
  const startTake = async () => {
    const project = await invokeAsWindow(bar, 'start_recording', { options: { microphone: false, camera: true } });
    running = true;
    return project;
  };
  const stopTake = async () => {
    const stopped = await invokeAsWindow(bar, 'stop_recording', {});
    running = false;
    return stopped;
  };

  const openPreview = async () => {
    await invokeAsWindow(bar, 'show_camera_preview', { deviceId: null });
    const window = await app.hostLine('the camera preview', (line) => line.op === 'create' && line.label === 'camera-preview' && line.url !== preview?.url());
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: window.width, height: window.height });
    await page.goto(window.url);
    const video = page.locator('video');
    await waitFor('the camera to play', async () => ((await video.evaluate((v) => v.readyState >= 2 && v.videoWidth > 0).catch(() => false)) ? true : undefined));
    return page;
  };

  before(async () => {
    ({ app, browser, bar, events, stop } = await startCameraSession());
    preview = await openPreview();
  });

  afterEach(async () => {
    if (!running) return;
    running = false;
    await ask({ action: 'discard' }).catch(() => undefined);
    await invokeAsWindow(bar, 'discard_recording', {});
  });

  after(() => stop?.());

  it('streams the camera into the project while recording, pauses to black and keeps the file at the stop', async () => {
    const project = await startTake();
    const started = Date.now();
    assert.deepEqual(await ask({ action: 'start', projectId: project.id }), { ok: true, requestId: 'e2e-1' });
    // Pieces reach the partial file while the take runs, not only at its end.
    const partial = await waitFor('the first camera piece on disk', () => partialFile(project.dir));
    const first = await sizeOf(partial);
    await waitFor('more camera pieces on disk', async () => ((await sizeOf(partial)) > first ? true : undefined));

    await delay(1_000);
    await invokeAsWindow(bar, 'pause_recording', {});
    assert.equal((await ask({ action: 'pause' })).ok, true);
    const pausedAt = Date.now() - started;
    await delay(PAUSE_MS);
    await invokeAsWindow(bar, 'resume_recording', {});
    assert.equal((await ask({ action: 'resume' })).ok, true);
    const resumedAt = Date.now() - started;
    await delay(1_500);

    const [stopped, camera] = await Promise.all([stopTake(), ask({ action: 'stop' })]);
    const length = Date.now() - started;
    assert.equal(camera.ok, true, camera.error);
    const entry = await invokeAsWindow(bar, 'get_project', { id: stopped.id });
    assert.equal(`${entry.files.camera}.part`, basename(partial));
    assert.equal(await sizeOf(partial), 0);
    const file = join(entry.dir, entry.files.camera);
    const probed = await probeFile(file);
    assert.deepEqual(probed.streams.map((stream) => stream.type), ['video']);
    const lastFrameMs = probed.frames.at(-1).timeMs;
    assert.ok(Math.abs(lastFrameMs - length) < 1_500, `the camera plays ${lastFrameMs} ms of a ${length} ms take`);

    // The paused stretch is black in the camera file, and the rest is not.
    const black = await blackStretches(file);
    assert.ok(black.length >= 1, 'no black stretch');
    const covered = black.filter((stretch) => stretch.startMs < resumedAt && stretch.endMs > pausedAt);
    assert.equal(covered.length, 1, JSON.stringify({ black, pausedAt, resumedAt }));
    assert.ok(covered[0].endMs - covered[0].startMs > PAUSE_MS - 800, JSON.stringify(covered[0]));
    assert.ok(covered[0].startMs > 500, 'the camera was black before the pause');
  });

  it('keeps a take cut short by closing the preview, promoted when the project is read', async () => {
    const project = await startTake();
    assert.equal((await ask({ action: 'start', projectId: project.id })).ok, true);
    const partial = await waitFor('camera pieces on disk', () => partialFile(project.dir));
    // Past the first piece (the file's header), pieces with pictures follow.
    const header = await sizeOf(partial);
    await waitFor('pictures on disk', async () => ((await sizeOf(partial)) > header ? true : undefined));
    await invokeAsWindow(bar, 'hide_camera_preview', {});
    await app.hostLine('the preview closed', (line) => line.op === 'destroy' && line.label === 'camera-preview');
    await preview.close();
    const stopped = await stopTake();
    const entry = await invokeAsWindow(bar, 'get_project', { id: stopped.id });
    assert.equal(`${entry.files.camera}.part`, basename(partial));
    const probed = await probeFile(join(entry.dir, entry.files.camera));
    assert.ok(probed.frames.length > 10, `${probed.frames.length} frames kept`);
  });
});
