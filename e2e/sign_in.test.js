import assert from 'node:assert/strict';
import { readdir, readFile, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { waitFor } from './support/deadline.js';
import { PlayedLibraryWindow } from './support/library_window.js';
import { shoot } from './support/screenshots.js';
import { startSecretService } from './support/secret_service.js';

const SESSION_ITEM = (webUrl) => ({ service: 'com.vantorix.desktop.session', account: `session:${webUrl}` });

/** Every file under the folder, recursively. */
async function filesUnder(folder) {
  const found = [];
  for (const entry of await readdir(folder, { withFileTypes: true }).catch(() => [])) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) found.push(...(await filesUnder(path)));
    else if (entry.isFile()) found.push(path);
  }
  return found;
}

/** Fails naming the file and the secret when any file under the folders holds one of them. */
async function assertNoSecretIn(folders, secrets) {
  for (const folder of folders) {
    for (const file of await filesUnder(folder)) {
      if ((await stat(file)).size > 64 * 1024 * 1024) continue;
      const text = await readFile(file, 'latin1');
      for (const secret of secrets) assert.ok(!text.includes(secret), `${file} holds a secret`);
    }
  }
}

describe('browser sign-in with a session kept in the Secret Service', () => {
  let keyring;
  let cloud;
  let app;
  let main;
  let browser;

  before(async () => {
    keyring = await startSecretService();
    cloud = await startCloudStandIns({ sessionMode: true });
    app = await startApplication({ env: { DBUS_SESSION_BUS_ADDRESS: keyring.environment.DBUS_SESSION_BUS_ADDRESS } });
    main = await PlayedLibraryWindow.open(app.mainUrl);
    // Two ports, each named where it belongs: a mix-up would send the probe to the backend.
    const saved = await main.invoke('save_settings', { settings: { webUrl: `${cloud.web.url}/`, convexUrl: cloud.backend.url } });
    assert.deepEqual(saved, { webUrl: cloud.web.url, convexUrl: cloud.backend.url, organizations: false });
    browser = await startBrowser();
  });

  after(async () => {
    main?.close();
    await browser?.close();
    await app?.stop();
    await cloud?.close();
    await keyring?.close();
  });

  it('opens the browser, takes the callback and stores the session', async () => {
    assert.equal(await main.invoke('sign_in'), null);
    const opened = await app.hostLine('the sign-in page opened', (line) => line.op === 'open' && line.url.includes('/desktop/sign-in'));
    const address = new URL(opened.url);
    assert.deepEqual([...address.searchParams.keys()], ['port', 'state', 'code_challenge', 'code_challenge_method', 'device']);
    assert.equal(address.searchParams.get('code_challenge_method'), 'S256');

    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 900, height: 600 });
    await page.goto(opened.url);
    await page.getByRole('heading', { name: "You're signed in" }).waitFor();
    await shoot(page, 'sign-in-callback-success');
    await page.close();

    const accounts = await main.received('vantorix-account', 1);
    assert.equal(accounts.at(-1).signedIn, true);
    assert.equal(accounts.at(-1).name, 'Ada Lovelace');
    assert.ok(cloud.state.checkedS256, 'the exchange carried the verifier of the challenge');
    assert.equal(await keyring.lookup(SESSION_ITEM(cloud.web.url)), cloud.state.session);
    assert.equal((await main.invoke('account')).email, 'ada@example.com');
  });

  it('refuses callbacks that did not come from this sign-in and keeps the port to itself', async () => {
    await main.invoke('sign_in');
    const opened = await waitFor('a second sign-in page', async () =>
      (await app.hostLines()).filter((line) => line.op === 'open' && line.url.includes('/desktop/sign-in'))[1]);
    const port = new URL(opened.url).searchParams.get('port');
    for (const target of ['/callback?code=aaaaaaaaaaaaaaaaaaaaaaaa&state=forged', '/favicon.ico', '/callback']) {
      const answer = await fetch(`http://127.0.0.1:${port}${target}`);
      assert.equal(answer.status, 400, target);
      assert.match(await answer.text(), /This sign-in didn't come from Vantorix/);
    }
  });

  it('signs out: the session is forgotten at the web application and in the keyring', async () => {
    assert.equal(await main.invoke('sign_out'), null);
    assert.equal(await keyring.lookup(SESSION_ITEM(cloud.web.url)), null);
    assert.ok(cloud.state.signedOut, 'the web application was told with the session');
    assert.equal((await main.invoke('account')).signedIn, false);
    // The waiting sign-in ended with the session: its port is closed and no error was sent.
    assert.equal(main.events.filter((event) => event.event === 'vantorix-sign-in-error').length, 0);
  });

  it('leaves no session or access token in any file, log or event', async () => {
    const secrets = [cloud.state.session];
    const tokens = cloud.web.to('/api/auth/convex/token').length;
    assert.ok(secrets[0]);
    await assertNoSecretIn([app.home, app.dataDir, join(app.home, '..')], secrets);
    const text = JSON.stringify(main.events) + app.output() + JSON.stringify(await app.hostLines());
    for (const secret of secrets) assert.ok(!text.includes(secret));
    assert.ok(!/access-\d+-/.test(text), `an access token left the process (${tokens} issued)`);
  });
});

describe('sign-in without the Secret Service', () => {
  let cloud;
  let app;
  let main;

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    // A bus address where nothing listens: libsecret cannot reach any store.
    app = await startApplication({ env: { DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/bus' } });
    main = await PlayedLibraryWindow.open(app.mainUrl);
    await main.invoke('save_settings', { settings: { webUrl: cloud.web.url, convexUrl: cloud.backend.url } });
  });

  after(async () => {
    main?.close();
    await app?.stop();
    await cloud?.close();
  });

  it('reports that the session could not be saved and stores it nowhere', async () => {
    await main.invoke('sign_in');
    const opened = await app.hostLine('the sign-in page opened', (line) => line.op === 'open');
    const answer = await fetch(opened.url, { redirect: 'follow' });
    assert.equal(answer.status, 200);
    const [error] = await main.received('vantorix-sign-in-error', 1);
    assert.match(error, /^Could not save the Vantorix session in the system keyring \(-?\d+\)$/);
    assert.equal((await main.invoke('account')).signedIn, false);
    await assertNoSecretIn([join(app.home, '..')], [cloud.state.session]);
  });
});

describe('before the user signs in', () => {
  let cloud;
  let app;
  let browser;

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    app = await startApplication();
    const main = await PlayedLibraryWindow.open(app.mainUrl);
    await main.invoke('save_settings', { settings: { webUrl: cloud.web.url, convexUrl: cloud.backend.url } });
    main.close();
    cloud.web.requests.length = 0;
    browser = await startBrowser();
  });

  after(async () => {
    await browser?.close();
    await app?.stop();
    await cloud?.close();
  });

  it('asks the web application nothing until a screen needs it', async () => {
    const page = await browser.context.newPage();
    await page.goto(app.mainUrl);
    await page.locator('[data-screen="library"]').waitFor();
    await page.getByRole('button', { name: 'Sign in to Vantorix' }).waitFor();
    // A marker sent by the page after it drew: whatever the page asked at start-up reached the
    // stand-in before it.
    await page.evaluate((address) => fetch(`${address}/marker`, { mode: 'no-cors' }).catch(() => undefined), cloud.web.url);
    await waitFor('the marker', () => cloud.web.to('/marker').length > 0);
    assert.deepEqual(cloud.web.requests.map((request) => request.url), ['/marker']);
    assert.deepEqual(cloud.backend.requests.map((request) => request.url), []);

    // A screen that lives on the web application asks for its switches.
    await page.locator('[data-sidebar-item="reviews"]').click();
    await waitFor('the switches asked for by a cloud screen', () => cloud.web.to('/api/features').length > 0);
    await page.close();
  });
});
