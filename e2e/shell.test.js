import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';

// What `platform_info` answers, byte for byte.
const PLATFORM_RECORD =
  '{"os":"linux","features":{"recording":true,"screenshots":true,"scrollCapture":true,' +
  '"textRecognition":true,"localTranscription":true,"keystrokes":true,"sopCapture":true}}';

// The page's own command client, imported from the page's module inside the page: the calls below
// go through the same bridge and desktop_api that the views use.
const WINDOW_CLIENT = '/assets/window_client.js';

describe('the interface in Chromium against the headless application', () => {
  let app;
  let browser;
  let page;
  let platformCall;

  before(async () => {
    app = await startApplication();
    browser = await startBrowser();
    page = await browser.context.newPage();
    const call = page.waitForResponse((response) => new URL(response.url()).pathname === '/ipc/platform_info');
    await page.goto(app.mainUrl);
    platformCall = await call;
  });

  after(async () => {
    await browser?.close();
    await app?.stop();
  });

  it('draws the main window view once the core has answered', async () => {
    await page.locator('#root > [data-view="MainWindow"]').waitFor({ state: 'attached' });
  });

  it('asks for the platform at start with the window token from its address', async () => {
    const request = platformCall.request();
    const headers = await request.allHeaders();
    assert.equal(request.method(), 'POST');
    assert.equal(request.postData(), '{}');
    assert.equal(headers['content-type'], 'application/json');
    assert.equal(headers['x-vantorix-token'], new URL(app.mainUrl).searchParams.get('token'));
    assert.equal(platformCall.status(), 200);
    assert.equal(await platformCall.text(), PLATFORM_RECORD);
  });

  it('gives exactly the platform record through desktop_api.platformInfo()', async () => {
    const reply = await page.evaluate(async (module) => {
      const { browserNetwork, create_window_client } = await import(module);
      return create_window_client(location.href, browserNetwork()).desktop_api.platformInfo();
    }, WINDOW_CLIENT);
    assert.equal(JSON.stringify(reply), PLATFORM_RECORD);
  });

  it('delivers an event relayed by the core to a listener in the page', async () => {
    const received = await page.evaluate(async (module) => {
      const { browserNetwork, create_window_client } = await import(module);
      const listening = create_window_client(location.href, browserNetwork());
      const sending = create_window_client(location.href, browserNetwork());
      let deliver;
      const delivered = new Promise((resolve) => (deliver = resolve));
      const unlisten = await listening.listeners.on_window_selected((payload) => deliver(payload));
      await sending.bridge.emit('window-selected', { id: 42, title: 'Notes' });
      const payload = await delivered;
      unlisten();
      return payload;
    }, WINDOW_CLIENT);
    assert.deepEqual(received, { id: 42, title: 'Notes' });
  });

  it("relays no core event that a window emits, and names the sender of one it may emit", async () => {
    const outcome = await page.evaluate(async (module) => {
      const { browserNetwork, create_window_client } = await import(module);
      const listening = create_window_client(location.href, browserNetwork());
      const sending = create_window_client(location.href, browserNetwork());
      const forged = [];
      let deliver;
      const delivered = new Promise((resolve) => (deliver = resolve));
      const unlisteners = await Promise.all([
        listening.bridge.listen('open-project', (message) => forged.push(message.event)),
        listening.bridge.listen('desktop-link', (message) => forged.push(message.event)),
        listening.bridge.listen('window-selected', (message) => deliver(message)),
      ]);
      // One connection relays in order: a forged event that went through would arrive first.
      await sending.bridge.emitTo('main', 'open-project', { projectId: 'forged' });
      await sending.bridge.emit('desktop-link', { videoId: 'forged' });
      await sending.bridge.emitTo('main', 'window-selected', { id: 7 });
      const message = await delivered;
      for (const unlisten of unlisteners) unlisten();
      return { forged, sender: message.sender, payload: message.payload };
    }, WINDOW_CLIENT);
    assert.deepEqual(outcome, { forged: [], sender: 'main', payload: { id: 7 } });
  });

  it('refuses a call with a wrong or missing token with 403', async () => {
    const outcome = await page.evaluate(async (module) => {
      const call = (headers) =>
        fetch('/ipc/platform_info', {
          method: 'POST',
          headers: { 'Content-Type': 'application/json', ...headers },
          body: '{}',
        }).then((response) => response.status);
      const statuses = await Promise.all([call({ 'X-Vantorix-Token': 'not-the-token' }), call({})]);
      const { browserNetwork, create_window_client } = await import(module);
      const forged = create_window_client(`${location.origin}/?token=not-the-token`, browserNetwork());
      const rejected = await forged.desktop_api.platformInfo().then(
        () => false,
        () => true,
      );
      return { statuses, rejected };
    }, WINDOW_CLIENT);
    assert.deepEqual(outcome, { statuses: [403, 403], rejected: true });
  });

  it("answers a name outside the set with the shell's not-found error", async () => {
    const names = ['no_such_command', 'Platform_info', 'platform_infos', 'platform_info '];
    const answers = await page.evaluate(
      async ({ module, names }) => {
        const { browserNetwork, create_window_client } = await import(module);
        const client = create_window_client(location.href, browserNetwork());
        const token = new URL(location.href).searchParams.get('token');
        return Promise.all(
          names.map(async (name) => {
            const response = await fetch(`/ipc/${encodeURIComponent(name)}`, {
              method: 'POST',
              headers: { 'Content-Type': 'application/json', 'X-Vantorix-Token': token },
              body: '{}',
            });
            const reason = await client.bridge.invoke(name).then(
              () => null,
              (failure) => failure,
            );
            return { name, status: response.status, body: await response.text(), reason };
          }),
        );
      },
      { module: WINDOW_CLIENT, names },
    );
    for (const { name, status, body, reason } of answers) {
      assert.equal(status, 404, name);
      const text = JSON.parse(body);
      assert.equal(typeof text, 'string', name);
      assert.ok(text.includes(name.trim()), `${JSON.stringify(text)} names ${JSON.stringify(name)}`);
      assert.equal(reason, text, name);
    }
  });
  it('hands a _blank https link to the desktop opener and keeps an ftp one from it', async () => {
    await page.evaluate(() => {
      for (const [id, href] of [
        ['ftp-link', 'ftp://example.com/file'],
        ['https-link', 'https://vantorix.com/help?from=e2e'],
      ]) {
        const link = document.createElement('a');
        link.id = id;
        link.href = href;
        link.target = '_blank';
        link.textContent = id;
        document.body.prepend(link);
      }
    });
    // Chromium may open a view of its own for the ftp link, which the opener left alone.
    const popups = [];
    page.context().on('page', (opened) => popups.push(opened));
    await page.locator('#ftp-link').click();
    await page.locator('#https-link').click();
    const opened = await app.hostLine('the host log to open the https link', (line) => line.op === 'open');
    assert.equal(opened.url, 'https://vantorix.com/help?from=e2e');
    const refusal = await page.evaluate(async (module) => {
      const { browserNetwork, create_window_client } = await import(module);
      const client = create_window_client(location.href, browserNetwork());
      return client.bridge.shell.openUrl('ftp://example.com/file').then(
        () => null,
        (failure) => failure,
      );
    }, WINDOW_CLIENT);
    assert.equal(refusal, 'That address may not be opened');
    // The ftp link was clicked first: by the time the https line is written, an ftp one would be too.
    const ftpOpen = await app
      .hostLine('an open line for ftp', (line) => line.op === 'open' && line.url.startsWith('ftp:'), 0)
      .catch(() => null);
    assert.equal(ftpOpen, null);
    await Promise.all(popups.map((popup) => popup.close()));
  });
});
