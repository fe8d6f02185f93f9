import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import { invokeAsWindow } from './support/editor_page.js';
import { openMainPage } from './support/main_page.js';
import { startXvfb } from './support/xvfb.js';

const WINDOW_CLIENT = '/assets/window_client.js';

describe('a recording made by the core', () => {
  let xvfb;
  let main;

  before(async () => {
    xvfb = await startXvfb();
    main = await openMainPage({ env: { DISPLAY: xvfb.display } });
  });
  after(async () => {
    await main?.close();
    await xvfb?.stop();
  });

  it('plays in the web view with a finite length once stopped', async () => {
    const { page } = main;
    const started = await invokeAsWindow(page, 'start_recording', { options: { microphone: false } });
    await delay(2_000); // the length of the recording under test
    const stopped = await invokeAsWindow(page, 'stop_recording', {});
    assert.equal(stopped.id, started.id);
    assert.equal(stopped.status, 'ready');
    const file = `${stopped.dir}/${stopped.files.screen}`;
    const duration = await page.evaluate(
      async ({ client, file }) => {
        const { browserNetwork, create_window_client } = await import(client);
        const { bridge } = create_window_client(location.href, browserNetwork());
        const video = document.createElement('video');
        video.muted = true;
        video.preload = 'metadata';
        const loaded = new Promise((done, fail) => {
          video.onloadedmetadata = () => done(video.duration);
          video.onerror = () => fail(new Error(`the video did not load: ${video.error?.message ?? 'no reason'}`));
        });
        video.src = bridge.convertFileSrc(file);
        document.body.append(video);
        return loaded;
      },
      { client: WINDOW_CLIENT, file },
    );
    assert.ok(Number.isFinite(duration), `the reported duration is ${duration}`);
    assert.ok(Math.abs(duration * 1000 - stopped.durationMs) < 100, `${duration} s against ${stopped.durationMs} ms`);
  });
});
