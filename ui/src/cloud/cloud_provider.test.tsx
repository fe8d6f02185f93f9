// @vitest-environment jsdom
import '../common/testing/dom_setup';
import { act, render, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { backend_ready, useCloud } from '../common/cloud/cloud_context';
import { WebSwitchSource } from '../common/cloud/web_switches';
import { FakeBackend } from '../desktop/testing/fake_backend';
import { type CommandHandler, FakeCore } from '../desktop/testing/fake_core';
import { WindowProvider } from '../desktop/window_context';
import type { BackendConnection, TokenSource } from './backend_slot';
import { CloudProvider } from './cloud_provider';

/** A backend client that records its sign-in and whether it was closed. */
class FakeConnection extends FakeBackend implements BackendConnection {
  tokens: TokenSource | null = null;
  verdict: ((authenticated: boolean) => void) | null = null;
  closed = false;
  constructor(readonly url: string) {
    super();
  }
  authenticate(tokens: TokenSource, onChange: (authenticated: boolean) => void): void {
    this.tokens = tokens;
    this.verdict = onChange;
  }
  close(): void {
    this.closed = true;
  }
}

const ADA = {
  signedIn: true,
  name: 'Ada',
  email: 'ada@example.test',
  organizationsEnabled: true,
  organizations: [
    { id: 'o1', name: 'Acme', role: 'owner' },
    { id: 'o2', name: 'Bolt', role: 'member' },
  ],
  activeOrgId: 'o1',
};

let seen: { client: unknown; convexAuth: string; ready: boolean } = { client: null, convexAuth: 'pending', ready: false };
let seenStatus = '';
function Probe() {
  const cloud = useCloud();
  seen = { client: cloud.client, convexAuth: cloud.convexAuth, ready: backend_ready(cloud) };
  seenStatus = cloud.status;
  return null;
}

function draw(commands: Record<string, CommandHandler>) {
  const core = new FakeCore({ get_settings: () => ({ webUrl: 'https://app.test', convexUrl: 'https://backend.test', organizations: true }), ...commands });
  const opened: FakeConnection[] = [];
  const openBackend = (url: string) => {
    const connection = new FakeConnection(url);
    opened.push(connection);
    return connection;
  };
  const rendered = render(
    <WindowProvider services={core.services()}>
      <CloudProvider screen="library" setWebRouteHandler={() => undefined} openAddress={async () => undefined} switches={new WebSwitchSource(async () => ({ ok: false, json: async () => null }))} openBackend={openBackend}>
        <Probe />
      </CloudProvider>
    </WindowProvider>,
  );
  return { core, opened, ...rendered };
}

describe('CloudProvider and its backend client', { timeout: 30_000 }, () => {
  it('opens one client for the address and scope, asks the core for its tokens and hands it on once accepted', async () => {
    const tokens = ['t-cached', 't-fresh'];
    const { core, opened } = draw({ account: () => ADA, cloud_token: ({ force }) => (force === true ? tokens[1] : tokens[0]) });
    await waitFor(() => expect(opened).toHaveLength(1));
    const [first] = opened;
    expect(first!.url).toBe('https://backend.test');
    expect(seen).toEqual({ client: first, convexAuth: 'pending', ready: false });

    expect(await first!.tokens!({ forceRefreshToken: false })).toBe('t-cached');
    expect(await first!.tokens!({ forceRefreshToken: true })).toBe('t-fresh');
    expect(core.callsOf('cloud_token')).toEqual([{ force: false }, { force: true }]);
    act(() => first!.verdict!(true));
    expect(seen).toEqual({ client: first, convexAuth: 'authenticated', ready: true });
    act(() => first!.verdict!(false));
    expect(seen.convexAuth).toBe('rejected');
    expect(opened).toHaveLength(1);

    // Signing in again announces the account: the refused client gives way to a new one.
    act(() => core.emit('vantorix-account', { ...ADA }));
    await waitFor(() => expect(opened).toHaveLength(2));
    expect(first!.closed).toBe(true);
    expect(seen).toEqual({ client: opened[1], convexAuth: 'pending', ready: false });
  });

  it('gives the client no token when the core fails or has none', async () => {
    let answer: () => unknown = () => null;
    const { opened } = draw({ account: () => ADA, cloud_token: () => answer() });
    await waitFor(() => expect(opened).toHaveLength(1));
    expect(await opened[0]!.tokens!({ forceRefreshToken: false })).toBeNull();
    answer = () => {
      throw 'Only the Vantorix window can use your sign-in';
    };
    expect(await opened[0]!.tokens!({ forceRefreshToken: true })).toBeNull();
    answer = () => '';
    expect(await opened[0]!.tokens!({ forceRefreshToken: true })).toBeNull();
  });

  it('closes the client of an old scope, drops its verdicts and closes on sign-out and unmount', async () => {
    const { core, opened, unmount } = draw({ account: () => ADA });
    await waitFor(() => expect(opened).toHaveLength(1));
    act(() => core.emit('vantorix-account', { ...ADA, activeOrgId: 'o2' }));
    await waitFor(() => expect(opened).toHaveLength(2));
    expect(opened[0]!.closed).toBe(true);
    expect(seen.client).toBe(opened[1]);
    act(() => opened[0]!.verdict!(true));
    expect(seen.convexAuth).toBe('pending');

    // The same scope again ("org:o2") keeps the client: nothing reconnects on a repeated payload.
    act(() => core.emit('vantorix-account', { ...ADA, activeOrgId: 'o2', name: 'Ada L.' }));
    expect(opened).toHaveLength(2);
    act(() => core.emit('vantorix-account', { ...ADA, organizationsEnabled: false }));
    await waitFor(() => expect(opened).toHaveLength(3));
    act(() => core.emit('vantorix-account', { signedIn: false }));
    await waitFor(() => expect(opened[2]!.closed).toBe(true));
    expect(seen.client).toBeNull();

    act(() => core.emit('vantorix-account', ADA));
    await waitFor(() => expect(opened).toHaveLength(4));
    unmount();
    expect(opened[3]!.closed).toBe(true);
  });

  it('keeps a sign-in the core announced over the reply of a refresh asked before it', async () => {
    let answerRefresh: (reply: unknown) => void = () => undefined;
    const { core } = draw({ account: () => ({ signedIn: false }), refresh_account: () => new Promise((resolve) => (answerRefresh = resolve)) });
    await waitFor(() => expect(core.callsOf('refresh_account')).toHaveLength(1));
    act(() => core.emit('vantorix-account', ADA));
    expect(seenStatus).toBe('signedIn');
    await act(async () => answerRefresh({ signedIn: false }));
    expect(seenStatus).toBe('signedIn');
  });
});
