import { describe, expect, it } from 'vitest';
import { cloud_gate_view, type GateInput } from './cloud_gate_model';
import { compact_title } from './cloud_state_panel';

const REASON = 'to see views and shares for the videos you share on Vantorix';

describe('cloud_gate_view', () => {
  it.each<[string, GateInput, string, string | null, boolean]>([
    ['an accepted client', { hasClient: true, convexAuth: 'authenticated', status: 'signedIn' }, 'open', null, false],
    // The client's word wins over the account's status.
    ['a rejected client while signed in', { hasClient: true, convexAuth: 'rejected', status: 'signedIn' }, 'expired', 'Sign in to Vantorix again', true],
    ['a rejected client while signed out', { hasClient: true, convexAuth: 'rejected', status: 'signedOut' }, 'expired', 'Sign in to Vantorix again', true],
    ['signed in without a client', { hasClient: false, convexAuth: 'pending', status: 'signedIn' }, 'connecting', 'Connecting to Vantorix…', false],
    ['signed in, client pending', { hasClient: true, convexAuth: 'pending', status: 'signedIn' }, 'connecting', 'Connecting to Vantorix…', false],
    ['checking', { hasClient: false, convexAuth: 'pending', status: 'checking' }, 'checking', 'Checking your Vantorix sign-in…', true],
    ['signed out', { hasClient: false, convexAuth: 'pending', status: 'signedOut' }, 'signed-out', 'Sign in to Vantorix', true],
    ['signed out with an authenticated client left', { hasClient: false, convexAuth: 'authenticated', status: 'signedOut' }, 'signed-out', 'Sign in to Vantorix', true],
  ])('%s', (_, input, state, title, offersSignIn) => {
    const view = cloud_gate_view(input, REASON);
    if (view.kind === 'open') {
      expect(state).toBe('open');
      return;
    }
    expect([view.state, view.title, view.offersSignIn]).toEqual([state, title, offersSignIn]);
  });

  it.each<[GateInput, string]>([
    [{ hasClient: true, convexAuth: 'rejected', status: 'signedIn' }, `Your Vantorix sign-in has ended. Sign in again ${REASON}.`],
    [{ hasClient: false, convexAuth: 'pending', status: 'signedIn' }, 'Loading your workspace.'],
    [{ hasClient: false, convexAuth: 'pending', status: 'checking' }, 'This takes a few seconds the first time.'],
    [{ hasClient: false, convexAuth: 'pending', status: 'signedOut' }, `Sign in ${REASON}. Everything on this computer keeps working without an account.`],
  ])('completes the body with the reason: %j', (input, body) => {
    expect(cloud_gate_view(input, REASON)).toMatchObject({ body });
  });
});

describe('compact_title', () => {
  it.each([
    ['Sign in to Vantorix', 'Sign in to Vantorix.'],
    ['Connecting to Vantorix…', 'Connecting to Vantorix…'],
    ['Done.', 'Done.'],
    ['Wait...', 'Wait...'],
  ])('%j reads %j', (title, text) => {
    expect(compact_title(title)).toBe(text);
  });
});
