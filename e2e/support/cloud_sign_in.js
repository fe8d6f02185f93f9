import assert from 'node:assert/strict';
import { waitFor } from './deadline.js';

/**
 * Points the application at the stand-ins (session mode) and signs in as the person would: the
 * browser follows the sign-in page to the desktop's callback, and the account comes back signed in.
 */
export async function signInToStandIns(app, played, cloud) {
  await played.invoke('save_settings', { settings: { webUrl: cloud.web.url, convexUrl: cloud.backend.url } });
  assert.equal(await played.invoke('sign_in'), null);
  const signIn = await app.hostLine('the sign-in page opened', (line) => line.op === 'open' && line.url.includes('/desktop/sign-in'));
  assert.equal((await fetch(signIn.url, { redirect: 'follow' })).status, 200);
  await waitFor('the account to be signed in', async () => ((await played.invoke('account')).signedIn ? true : undefined));
}
