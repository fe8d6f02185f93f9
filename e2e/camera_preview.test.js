import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './support/deadline.js';
import { startCameraSession } from './support/camera_session.js';
import { shoot } from './support/screenshots.js';

describe('the camera preview in Chromium against the headless application', () => {
  let stop;
  let app;
  let browser;
  let bar;
  let events;

  before(async () => {
    ({ app, browser, bar, events, stop } = await startCameraSession());
  });

  after(() => stop?.());

  it('shows the camera in its circle and answers each camera request once, by its id', async () => {
    // A device id with the characters an address would split at reaches the preview whole.
    const deviceId = 'a&b#c?d';
    const answer = await bar.evaluate(async (device) => {
      const token = new URL(location.href).searchParams.get('token');
      const response = await fetch('/ipc/show_camera_preview', {
        method: 'POST',
        headers: { 'X-Vantorix-Token': token, 'Content-Type': 'application/json' },
        body: JSON.stringify({ deviceId: device }),
      });
      return response.status;
    }, deviceId);
    assert.equal(answer, 200);
    const window = await app.hostLine('the camera preview', (line) => line.op === 'create' && line.label === 'camera-preview');
    const preview = await browser.context.newPage();
    await preview.setViewportSize({ width: window.width, height: window.height });
    await preview.goto(window.url);
    await preview.locator('[data-view="CameraPreviewView"]').waitFor();
    // The named camera does not exist, so the view says so; the default camera plays.
    await preview.getByText('Camera unavailable').waitFor();
    const { replies, ask } = events;
    assert.deepEqual(await ask('r0', { action: 'pause' }), { ok: false, requestId: 'r0' });

    await bar.evaluate(async () => {
      const token = new URL(location.href).searchParams.get('token');
      await fetch('/ipc/show_camera_preview', {
        method: 'POST',
        headers: { 'X-Vantorix-Token': token, 'Content-Type': 'application/json' },
        body: JSON.stringify({ deviceId: null }),
      });
    });
    const video = preview.locator('video');
    await waitFor('the camera to play', async () => ((await video.evaluate((v) => v.readyState >= 2 && v.videoWidth > 0).catch(() => false)) ? true : undefined));
    await preview.evaluate(() => {
      document.documentElement.style.background = 'linear-gradient(135deg, #3d5a80 0%, #98c1d9 55%, #e0fbfc 100%)';
    });
    await shoot(preview, 'camera-preview');

    // Requests without an id or with an unknown action get no answer; a repeated stop the same one.
    events.emitTo('camera-preview', 'camera-record', { command: { action: 'stop' } });
    events.emitTo('camera-preview', 'camera-record', { requestId: 'r1', command: { action: 'record' } });
    const before = replies().length;
    events.emitTo('camera-preview', 'camera-record', { requestId: 'r2', command: { action: 'stop' } });
    events.emitTo('camera-preview', 'camera-record', { requestId: 'r2', command: { action: 'stop' } });
    await waitFor('two answers to the repeated stop', async () => (replies().length === before + 2 ? true : undefined));
    assert.deepEqual(replies().slice(before), [
      { ok: false, error: 'The camera was not recording', requestId: 'r2' },
      { ok: false, error: 'The camera was not recording', requestId: 'r2' },
    ]);
    assert.equal(replies().some((payload) => payload.requestId === 'r1'), false);
  });
});
