import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { PlayedLibraryWindow } from './support/library_window.js';

describe('the sign-in window when the web application has no sessions of its own', () => {
  let cloud;
  let app;
  let main;

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: false });
    app = await startApplication();
    main = await PlayedLibraryWindow.open(app.mainUrl);
    await main.invoke('save_settings', { settings: { webUrl: cloud.web.url, convexUrl: cloud.backend.url } });
  });

  after(async () => {
    main?.close();
    await app?.stop();
    await cloud?.close();
  });

  it('shows the window on the web application and asks its page', async () => {
    assert.equal(await main.invoke('sign_in'), null);
    const created = await app.hostLine('the sign-in window', (line) => line.op === 'create' && line.label === 'vantorix-auth');
    assert.equal(created.url, `${cloud.web.url}/videos`);
    assert.equal(created.outside, true);
    assert.equal(created.visible, true);
    assert.match(created.initScript, /__vantorixRequestToken/);
    await app.hostLine('the token request', (line) => line.op === 'eval' && line.label === 'vantorix-auth' &&
      line.script === 'window.__vantorixRequestToken && window.__vantorixRequestToken()');
  });

  it('takes the page answer from the window alone', async () => {
    const created = await app.hostLine('the sign-in window', (line) => line.op === 'create' && line.label === 'vantorix-auth');
    const reply = { token: 'window-token-1', name: 'Grace', email: 'grace@example.com', userId: 'user_grace', organizations: [] };
    // The same answer from the library window changes nothing: the shell refuses it, and the
    // command itself would ignore it.
    await main.invoke('auth_token_ready', { reply }).catch(() => null);
    assert.equal((await main.invoke('account')).signedIn, false);

    const answer = await fetch(new URL('/ipc/auth_token_ready', app.mainUrl), {
      method: 'POST',
      headers: { 'X-Vantorix-Token': created.token, 'Content-Type': 'application/json', Origin: cloud.web.url },
      body: JSON.stringify({ reply }),
    });
    assert.equal(answer.status, 200);
    const account = await main.invoke('account');
    assert.equal(account.signedIn, true);
    assert.equal(account.name, 'Grace');
    await app.hostLine('the window hidden', (line) => line.op === 'hide' && line.label === 'vantorix-auth');

    // Another command is not the window's to call, and a malformed answer is refused whole.
    const other = await fetch(new URL('/ipc/account', app.mainUrl), {
      method: 'POST',
      headers: { 'X-Vantorix-Token': created.token, 'Content-Type': 'application/json', Origin: cloud.web.url },
      body: '{}',
    });
    assert.equal(other.status, 403);
    const malformed = await fetch(new URL('/ipc/auth_token_ready', app.mainUrl), {
      method: 'POST',
      headers: { 'X-Vantorix-Token': created.token, 'Content-Type': 'application/json', Origin: cloud.web.url },
      body: JSON.stringify({ reply: { token: 'a', token2: 1, tenants: 'yes' } }),
    });
    assert.equal(malformed.status, 400);
  });

  it('signs out of the page, clears its data and closes it', async () => {
    assert.equal(await main.invoke('sign_out'), null);
    await app.hostLine('the page told to sign out', (line) => line.op === 'eval' &&
      line.script === 'window.__vantorixSignOut && window.__vantorixSignOut()');
    await app.hostLine('its data removed', (line) => line.op === 'remove-website-data' && line.label === 'vantorix-auth');
    await app.hostLine('the window closed', (line) => line.op === 'destroy' && line.label === 'vantorix-auth');
    assert.equal((await main.invoke('account')).signedIn, false);
  });
});
