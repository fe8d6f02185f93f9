import assert from 'node:assert/strict';
import { readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import { startCaptureDesktop } from './support/capture_desktop.js';
import { invokeAsWindow } from './support/editor_page.js';
import { probeFile } from './support/ffprobe.js';
import { shoot } from './support/screenshots.js';

describe('a GIF recording on the capture stack', () => {
  let desktop;

  before(async () => {
    desktop = await startCaptureDesktop();
  });

  after(async () => {
    await desktop?.stop();
  });

  it('turns the recording of its card into a GIF among the exports and tells the core', async () => {
    const { app, recorder, browser } = desktop;
    const started = await recorder.invoke('start_recording', { options: { microphone: false } });
    await delay(1_500); // the length of the recording under test
    const stopped = await recorder.invoke('stop_recording', {});
    assert.equal(stopped.id, started.id);
    const mp4 = join(stopped.dir, stopped.files.screen);
    // What the recorder bar does once a GIF recording stops.
    await recorder.invoke('show_recording_card', { projectId: stopped.id, path: mp4, kind: 'gif' });
    const created = await app.hostLine('the stack window', (line) => line.op === 'create' && line.label === 'capture-stack');

    const stack = await browser.context.newPage();
    await stack.setViewportSize({ width: 256, height: 240 });
    await stack.goto(created.url);
    await stack.locator('[data-capture-card]').waitFor();
    const preview = stack.locator('img[alt="GIF preview"]');
    await preview.waitFor({ timeout: 60_000 });
    await preview.evaluate((image) => image.decode());
    await shoot(stack, 'capture-stack-gif');

    const exports = join(stopped.dir, 'exports');
    const [gif, ...others] = (await readdir(exports)).filter((name) => name.endsWith('.gif'));
    assert.equal(others.length, 0);
    assert.equal(gif, `${stopped.files.screen.replace(/\.mp4$/i, '').replace(/[^\p{L}\p{N}._-]+/gu, '-')}.gif`);
    const probed = await probeFile(join(exports, gif));
    assert.equal(probed.formatName, 'gif');
    assert.equal(probed.streams[0].codec, 'gif');
    assert.ok(probed.frames.length >= 15, `${probed.frames.length} frames`);
    assert.ok(Math.abs(probed.durationMs - stopped.durationMs) < 250, `${probed.durationMs} ms against ${stopped.durationMs} ms`);
    // The card now shows the GIF file itself and the core has been told where it is.
    assert.match(decodeURIComponent(await preview.getAttribute('src')), /\.gif/);
    const recent = await invokeAsWindow(stack, 'capture_stack_view', {});
    assert.equal(recent.cards[0].capture.makingGif, false);
    assert.equal(recent.cards[0].capture.path, join(exports, gif));
  });
});
