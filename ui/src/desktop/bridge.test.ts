import { describe, expect, it, vi } from 'vitest';
import { createBridge } from './bridge';
import type { SocketCallbacks } from './event_channel';
import { file_path_of, file_url } from './file_url';
import { readWindowAddress } from './window_address';

const PAGE = 'http://127.0.0.1:47900/?token=s3cr%2Bt&fileToken=f1le#recorder?mode=gif';

interface Sent {
  readonly url: string;
  readonly init: RequestInit;
}

/** A loopback stand-in: answers each call with the next scripted response, or by the handler. */
function fakeNetwork(answer: (url: string) => Response = () => Response.json(null)) {
  const sent: Sent[] = [];
  const sockets: { url: string; callbacks: SocketCallbacks; frames: string[] }[] = [];
  const network = {
    fetch: (url: string, init: RequestInit) => {
      sent.push({ url, init });
      return Promise.resolve(answer(url));
    },
    openSocket: (url: string, callbacks: SocketCallbacks) => {
      const socket = { url, callbacks, frames: [] as string[] };
      sockets.push(socket);
      return { send: (text: string) => socket.frames.push(text) };
    },
  };
  return { network, sent, sockets };
}

function headersOf(init: RequestInit): Record<string, string> {
  return init.headers as Record<string, string>;
}

describe('window address', () => {
  it('takes the two tokens from the query and keeps the origin', () => {
    expect(readWindowAddress(PAGE)).toEqual({ origin: 'http://127.0.0.1:47900', token: 's3cr+t', fileToken: 'f1le' });
    const inFragment = readWindowAddress('http://127.0.0.1:1/#countdown?n=3&token=x&fileToken=y');
    expect([inFragment.token, inFragment.fileToken]).toEqual(['', '']);
  });
});

describe('command calls', () => {
  it('posts the argument object as JSON with the window token', async () => {
    const { network, sent } = fakeNetwork(() => Response.json({ os: 'macos' }));
    const bridge = createBridge(readWindowAddress(PAGE), network);
    await expect(bridge.invoke('get_project', { id: 'a', versionId: undefined })).resolves.toEqual({ os: 'macos' });
    expect(sent).toHaveLength(1);
    expect(sent[0]?.url).toBe('http://127.0.0.1:47900/ipc/get_project');
    expect(sent[0]?.init.method).toBe('POST');
    expect(sent[0]?.init.body).toBe('{"id":"a"}');
    expect(headersOf(sent[0]!.init)).toEqual({ 'X-Vantorix-Token': 's3cr+t', 'Content-Type': 'application/json' });
  });

  it('sends an empty object when a command has no arguments', async () => {
    const { network, sent } = fakeNetwork();
    await createBridge(readWindowAddress(PAGE), network).invoke('platform_info');
    expect(sent[0]?.init.body).toBe('{}');
  });

  it('sends raw bodies as bytes with the command headers, which cannot override the token', async () => {
    const { network, sent } = fakeNetwork();
    const body = new Uint8Array([1, 2, 3]);
    await createBridge(readWindowAddress(PAGE), network).invoke('save_export', body, {
      headers: { 'x-project-id': 'p', 'X-Vantorix-Token': 'forged' },
    });
    // The bytes travel in a Blob, the engines' fast upload path.
    expect(new Uint8Array(await (sent[0]?.init.body as Blob).arrayBuffer())).toEqual(body);
    expect(headersOf(sent[0]!.init)).toEqual({
      'x-project-id': 'p',
      'X-Vantorix-Token': 's3cr+t',
      'Content-Type': 'application/octet-stream',
    });
  });

  it('streams a Blob body as it stands', async () => {
    const { network, sent } = fakeNetwork();
    const file = new Blob([new Uint8Array([7])], { type: 'video/mp4' });
    await createBridge(readWindowAddress(PAGE), network).invoke('save_export', file);
    expect(sent[0]?.init.body).toBe(file);
    expect(headersOf(sent[0]!.init)['Content-Type']).toBe('application/octet-stream');
  });

  it.each<[string, () => Response, unknown]>([
    ['a JSON reply', () => Response.json([1, { a: null }]), [1, { a: null }]],
    ['a null reply', () => Response.json(null), null],
    [
      'a byte reply',
      () => new Response(new Uint8Array([137, 80]), { headers: { 'Content-Type': 'image/png' } }),
      new Uint8Array([137, 80]),
    ],
  ])('resolves with %s', async (_case, answer, value) => {
    const { network } = fakeNetwork(answer);
    await expect(createBridge(readWindowAddress(PAGE), network).invoke('x')).resolves.toEqual(value);
  });

  it.each<[string, () => Response, unknown]>([
    ['the core sentence of a failed command', () => Response.json('Unknown project', { status: 400 }), 'Unknown project'],
    ['the shell sentence of a refused call', () => Response.json('Not allowed', { status: 403 }), 'Not allowed'],
  ])('rejects with %s unchanged', async (_case, answer, reason) => {
    const { network } = fakeNetwork(answer);
    await expect(createBridge(readWindowAddress(PAGE), network).invoke('x')).rejects.toBe(reason);
  });

  it('rejects a failure without a sentence with an error naming the status', async () => {
    const { network } = fakeNetwork(() => new Response('', { status: 502 }));
    await expect(createBridge(readWindowAddress(PAGE), network).invoke('x')).rejects.toMatchObject({
      name: 'TransportError',
      status: 502,
      message: 'The core answered with status 502',
    });
  });
});

describe('events', () => {
  it('opens one socket with the token and resolves listen once it is open', async () => {
    const { network, sockets } = fakeNetwork();
    const bridge = createBridge(readWindowAddress(PAGE), network);
    let listening = false;
    const first = bridge.listen('open-project', () => undefined).then(() => (listening = true));
    void bridge.listen('desktop-link', () => undefined);
    await Promise.resolve();
    expect(listening).toBe(false);
    expect(sockets.map((s) => s.url)).toEqual(['ws://127.0.0.1:47900/events?token=s3cr%2Bt']);
    sockets[0]?.callbacks.opened();
    await first;
    expect(listening).toBe(true);
  });

  it('delivers each event to the handlers of its name until they unlisten', async () => {
    const { network, sockets } = fakeNetwork();
    const bridge = createBridge(readWindowAddress(PAGE), network);
    const seen: string[] = [];
    const pending = bridge.listen('open-project', (m) => seen.push(`a:${m.id}:${JSON.stringify(m.payload)}`));
    const other = bridge.listen('open-project', (m) => seen.push(`b:${m.id}`));
    sockets[0]?.callbacks.opened();
    const unlisten = await pending;
    await other;
    const socket = sockets[0]!;
    socket.callbacks.received('{"event":"open-project","id":1,"payload":{"projectId":"p"}}');
    socket.callbacks.received('{"event":"desktop-link","id":2,"payload":null}');
    socket.callbacks.received('not json');
    socket.callbacks.received('{"event":"open-project"}');
    unlisten();
    socket.callbacks.received('{"event":"open-project","id":3,"payload":null}');
    expect(seen).toEqual(['a:1:{"projectId":"p"}', 'b:1', 'b:3']);
  });

  it("gives a relayed event the label of the window that sent it, and the core's none", async () => {
    const { network, sockets } = fakeNetwork();
    const bridge = createBridge(readWindowAddress(PAGE), network);
    const seen: (string | undefined)[] = [];
    const pending = bridge.listen('area-state', (m) => seen.push(m.sender));
    sockets[0]?.callbacks.opened();
    await pending;
    sockets[0]?.callbacks.received('{"event":"area-state","id":1,"payload":{},"sender":"area-picker-2"}');
    sockets[0]?.callbacks.received('{"event":"area-state","id":2,"payload":{}}');
    sockets[0]?.callbacks.received('{"event":"area-state","id":3,"payload":{},"sender":7}');
    expect(seen).toEqual(['area-picker-2', undefined, undefined]);
  });

  it('rejects listen when the socket closes before it opens, and connects again on the next use', async () => {
    const { network, sockets } = fakeNetwork();
    const bridge = createBridge(readWindowAddress(PAGE), network);
    const seen: number[] = [];
    const refused = bridge.listen('x', (m) => seen.push(m.id));
    sockets[0]?.callbacks.closed();
    await expect(refused).rejects.toThrow('The events connection to the core could not be opened');
    const again = bridge.listen('x', (m) => seen.push(m.id));
    expect(sockets).toHaveLength(2);
    sockets[1]?.callbacks.opened();
    await again;
    sockets[1]?.callbacks.received('{"event":"x","id":7,"payload":1}');
    expect(seen).toEqual([7]);
  });

  it('keeps delivering to the other handlers when one throws', async () => {
    const { network, sockets } = fakeNetwork();
    const bridge = createBridge(readWindowAddress(PAGE), network);
    const seen: number[] = [];
    const report = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const a = bridge.listen('x', () => {
      throw new Error('view failed');
    });
    const b = bridge.listen('x', (m) => seen.push(m.id));
    sockets[0]?.callbacks.opened();
    await Promise.all([a, b]);
    sockets[0]?.callbacks.received('{"event":"x","id":1,"payload":null}');
    expect(seen).toEqual([1]);
    expect(report).toHaveBeenCalledOnce();
    report.mockRestore();
  });

  it('sends emits to every window or to one label', async () => {
    const { network, sockets } = fakeNetwork();
    const bridge = createBridge(readWindowAddress(PAGE), network);
    const sentAll = bridge.emit('area-confirm', {});
    const sentOne = bridge.emitTo('countdown', 'countdown-value', 3);
    const sentEmpty = bridge.emit('area-cancel');
    sockets[0]?.callbacks.opened();
    await Promise.all([sentAll, sentOne, sentEmpty]);
    expect(sockets[0]?.frames.map((f) => JSON.parse(f))).toEqual([
      { emit: 'area-confirm', target: null, payload: {} },
      { emit: 'countdown-value', target: 'countdown', payload: 3 },
      { emit: 'area-cancel', target: null, payload: null },
    ]);
  });
});

describe('file_url', () => {
  const bridge = createBridge(readWindowAddress(PAGE), fakeNetwork().network);

  it.each([null, undefined, ''])('is null for the path %j', (path) => {
    expect(file_url(bridge, path)).toBeNull();
  });

  it('loads a file through the local-file protocol at its encoded path with the file-read token only', () => {
    expect(file_url(bridge, '/home/ann/Videos/Vantorix/a b#1?.vantorix/100%.mp4')).toBe(
      'http://127.0.0.1:47900/asset/home/ann/Videos/Vantorix/a%20b%231%3F.vantorix/100%25.mp4?fileToken=f1le',
    );
  });

  it('gives back the path of the file an address loads, and none for other addresses', () => {
    const path = '/home/ann/Videos/Vantorix/a b#1?.vantorix/100%.mp4';
    const origin = 'http://127.0.0.1:47900';
    expect(file_path_of(file_url(bridge, path)!, origin)).toBe(path);
    expect(file_path_of(`${origin}/assets/app.js`, origin)).toBeNull();
    expect(file_path_of('https://cdn.example/asset/a.mp4?x', origin)).toBeNull();
    expect(file_path_of(`${origin}/asset/bad%E0%A4%A`, origin)).toBeNull();
    expect(file_path_of('blob:nothing', origin)).toBeNull();
  });
});

describe('shell operations', () => {
  it('post to the shell with the window token and reject with its sentence', async () => {
    const { network, sent } = fakeNetwork((url) =>
      url.endsWith('/open-url')
        ? Response.json('That address may not be opened', { status: 403 })
        : new Response(null, { status: 204 }),
    );
    const bridge = createBridge(readWindowAddress(PAGE), network);
    await expect(bridge.shell.startDragging()).resolves.toBeUndefined();
    await expect(bridge.shell.reveal(['/a/b.png'])).resolves.toBeUndefined();
    await expect(bridge.shell.openUrl('ftp://x')).rejects.toBe('That address may not be opened');
    expect(sent.map((call) => call.url)).toEqual([
      'http://127.0.0.1:47900/_shell/start-dragging',
      'http://127.0.0.1:47900/_shell/reveal',
      'http://127.0.0.1:47900/_shell/open-url',
    ]);
    expect(headersOf(sent[2]?.init ?? {})['X-Vantorix-Token']).toBe('s3cr+t');
    expect(sent[1]?.init.body).toBe('{"paths":["/a/b.png"]}');
    expect(sent[2]?.init.body).toBe('{"url":"ftp://x"}');
  });
});
