import assert from 'node:assert/strict';
import { mkdir, readdir, readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { openRecorderBar } from './support/recorder_bar_page.js';
import { waitFor } from './support/deadline.js';
import { invokeAsWindow } from './support/editor_page.js';
import { probeFile } from './support/ffprobe.js';
import { startXvfb } from './support/xvfb.js';

const SHOTS = join(import.meta.dirname, '..', 'build', 'test-results');
const NO_SOUND = 'No sound server answers (PulseAudio or PipeWire)';
const WITHOUT_MICROPHONE =
  'Recording without the microphone. Microphone capture is unavailable: no sound server answers (PulseAudio or PipeWire)';

describe('recording on a machine where no sound server answers', () => {
  let xvfb;
  let app;
  let browser;
  let bar;

  // The screen files of the library's projects, newest last by folder order is not promised: by name.
  const screenFiles = async () => {
    const files = [];
    for (const folder of await readdir(app.libraryDir)) {
      const text = await readFile(join(app.libraryDir, folder, 'project.json'), 'utf8').catch(() => null);
      if (text !== null && JSON.parse(text).status === 'ready') files.push(join(app.libraryDir, folder, 'screen.mp4'));
    }
    return files;
  };

  before(async () => {
    xvfb = await startXvfb();
    // A socket nobody listens on, as on a desktop whose sound server is not running.
    const silent = `unix:${join(tmpdir(), `vantorix-no-sound-${process.pid}`)}`;
    app = await startApplication({ env: { DISPLAY: xvfb.display, PULSE_SERVER: silent } });
    browser = await startBrowser();
    bar = await openRecorderBar(app, browser);
  });

  after(async () => {
    await browser?.close();
    await app?.stop();
    await xvfb?.stop();
  });

  it('shows the microphone and the system sound as unavailable, with the reason', async () => {
    await bar.locator('[data-sound-reason]').getByText(NO_SOUND).waitFor();
    await bar.getByRole('button', { name: `Microphone unavailable: ${NO_SOUND}` }).waitFor();
    await bar.getByRole('button', { name: `System audio unavailable: ${NO_SOUND}` }).waitFor();
  });

  it('records the screen with the default microphone chosen: a video stream and no audio', async () => {
    await bar.getByRole('button', { name: 'Record Video' }).click();
    await bar.locator('[data-elapsed]').waitFor({ timeout: 30_000 });
    assert.equal(await bar.locator('[data-recording-notice]').count(), 0, 'nothing was left out: no sound was asked for');
    await bar.getByRole('button', { name: 'Stop recording' }).click();
    const [file] = await waitFor('the recording to be ready', async () => ((await screenFiles()).length === 1 ? screenFiles() : undefined), 60_000);
    const probed = await probeFile(file);
    assert.deepEqual(
      probed.streams.map((stream) => stream.type),
      ['video'],
    );
  });

  it('goes on without a microphone that fails at the start, with a notice that wraps and stays', async () => {
    await bar.locator('[data-face="record"]').waitFor({ timeout: 30_000 });
    const started = await invokeAsWindow(bar, 'start_recording', { options: { microphone: true, quick: false } });
    assert.equal(started.status, 'recording');
    const notice = bar.locator('[data-recording-notice]');
    await notice.getByText(WITHOUT_MICROPHONE).waitFor();
    // The whole sentence shows: its box is as wide as the bar and grows in height instead.
    const fits = await notice.locator('p').evaluate((text) => text.scrollWidth <= text.clientWidth && text.scrollHeight <= text.clientHeight + 1);
    assert.ok(fits, 'the notice is not cut off');
    await mkdir(SHOTS, { recursive: true });
    await bar.screenshot({ path: join(SHOTS, 'recorder-bar-notice.png') });

    const stopped = await invokeAsWindow(bar, 'stop_recording', {});
    assert.equal(stopped.status, 'ready');
    const probed = await probeFile(`${stopped.dir}/${stopped.files.screen}`);
    assert.deepEqual(
      probed.streams.map((stream) => stream.type),
      ['video'],
    );
    await bar.getByRole('button', { name: 'Dismiss' }).click();
    assert.equal(await notice.count(), 0);
  });
});
