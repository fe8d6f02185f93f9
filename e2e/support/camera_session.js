import { setTimeout as delay } from 'node:timers/promises';
import WebSocket from 'ws';
import { startApplication } from './application.js';
import { startBrowser } from './browser.js';
import { startDesktopSession } from './desktop_session.js';

// Chromium's own test camera, without asking anyone.
const FAKE_CAMERA = ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'];

/**
 * The recorder window's event connection, as its page holds it: emits out, events in. `ask` sends
 * a camera request as the recorder does, again every 400 ms until its answer comes, and resolves
 * with the answer's payload.
 */
async function recorderEvents(url) {
  const address = new URL(url);
  const socket = new WebSocket(`ws://${address.host}/events?token=${address.searchParams.get('token')}`, { origin: address.origin });
  await new Promise((done, fail) => (socket.once('open', done), socket.once('error', fail)));
  const received = [];
  socket.on('message', (data) => received.push(JSON.parse(String(data))));
  const emitTo = (target, event, payload) => socket.send(JSON.stringify({ emit: event, target, payload }));
  const replies = () => received.filter((message) => message.event === 'camera-record-reply').map((message) => message.payload);
  const ask = async (requestId, command) => {
    for (const end = Date.now() + 20_000; Date.now() < end; ) {
      emitTo('camera-preview', 'camera-record', { requestId, command });
      await delay(400);
      const reply = replies().find((payload) => payload.requestId === requestId);
      if (reply !== undefined) return reply;
    }
    throw new Error(`no answer to ${requestId}`);
  };
  return { received, replies, emitTo, ask, close: () => socket.close() };
}

/**
 * The headless application on a desktop session of its own, with the recorder bar open in a
 * Chromium whose camera is the test camera, and the bar's event connection; `stop` ends them all.
 */
export async function startCameraSession() {
  const started = {};
  started.stop = async () => {
    started.events?.close();
    await started.browser?.close();
    await started.app?.stop();
    await started.session?.stop();
  };
  try {
    started.session = await startDesktopSession();
    started.app = await startApplication({ env: started.session.env });
    const created = await started.app.hostLine('the recorder bar', (line) => line.op === 'create' && line.label === 'recorder');
    started.browser = await startBrowser({ flags: FAKE_CAMERA });
    started.bar = await started.browser.context.newPage();
    // Starting with no camera chosen, the bar takes the camera preview down; a preview a test
    // showed before that answer would be gone, and its page refused. The tests begin after it.
    const cameraSettled = started.bar.waitForResponse((response) => new URL(response.url()).pathname === '/ipc/hide_camera_preview');
    await started.bar.goto(created.url);
    await cameraSettled;
    started.events = await recorderEvents(created.url);
    return started;
  } catch (error) {
    await started.stop();
    throw error;
  }
}
