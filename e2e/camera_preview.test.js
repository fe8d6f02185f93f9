import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import WebSocket from 'ws';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { waitFor } from './support/deadline.js';
import { startDesktopSession } from './support/desktop_session.js';
import { shoot } from './support/screenshots.js';

// Chromium's own test camera, without asking anyone.
const FAKE_CAMERA = ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'];

/** The recorder window's event connection, as its page would hold it: emits out, events in. */
async function recorderEvents(url) {
  const address = new URL(url);
  const socket = new WebSocket(`ws://${address.host}/events?token=${address.searchParams.get('token')}`, { origin: address.origin });
  await new Promise((done, fail) => (socket.once('open', done), socket.once('error', fail)));
  const received = [];
  socket.on('message', (data) => received.push(JSON.parse(String(data))));
  return {
    received,
    emitTo: (target, event, payload) => socket.send(JSON.stringify({ emit: event, target, payload })),
    close: () => socket.close(),
  };
}

describe('the camera preview in Chromium against the headless application', () => {
  let session;
  let app;
  let browser;
  let bar;
  let events;

  before(async () => {
    session = await startDesktopSession();
    app = await startApplication({ env: session.env });
    const created = await app.hostLine('the recorder bar', (line) => line.op === 'create' && line.label === 'recorder');
    browser = await startBrowser({ flags: FAKE_CAMERA });
    bar = await browser.context.newPage();
    await bar.goto(created.url);
    events = await recorderEvents(created.url);
  });

  after(async () => {
    events?.close();
    await browser?.close();
    await app?.stop();
    await session?.stop();
  });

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
    const replies = () => events.received.filter((message) => message.event === 'camera-record-reply').map((m) => m.payload);
    // As the recorder does: the request again every 400 ms until its answer comes.
    const ask = async (requestId, command) => {
      for (const end = Date.now() + 15_000; Date.now() < end; ) {
        events.emitTo('camera-preview', 'camera-record', { requestId, command });
        await new Promise((done) => setTimeout(done, 400));
        const reply = replies().find((payload) => payload.requestId === requestId);
        if (reply !== undefined) return reply;
      }
      throw new Error(`no answer to ${requestId}`);
    };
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
