import assert from 'node:assert/strict';
import { readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StreamableHTTPClientTransport } from '@modelcontextprotocol/sdk/client/streamableHttp.js';
import { freePort, startApplication } from './support/application.js';
import { PlayedLibraryWindow } from './support/library_window.js';
import { exchangeRaw, postRequest } from './support/raw_http.js';

const REQUEST_EVENT = 'local-mcp-request';
// Short enough to wait for a missing answer within the test, long enough for a loaded machine.
const ANSWER_MS = 8_000;

/** A dispatcher as small as the tests need: what the library window's host would answer. */
function dispatch(message) {
  if (!('id' in message)) return null;
  const reply = (result) => ({ jsonrpc: '2.0', id: message.id, result });
  switch (message.method) {
    case 'initialize':
      return reply({
        protocolVersion: message.params.protocolVersion,
        capabilities: { tools: { listChanged: false } },
        serverInfo: { name: 'vantorix-local', title: 'Vantorix Desktop', version: '1.0.0' },
      });
    case 'tools/list':
      return reply({
        tools: ['get_video', 'apply_edits', 'list_videos'].map((name) => ({
          name,
          inputSchema: { type: 'object' },
        })),
      });
    case 'tools/call':
      return reply({ content: [{ type: 'text', text: JSON.stringify(message.params) }] });
    default:
      return reply({});
  }
}

async function startWithServer() {
  const app = await startApplication({ env: { VANTORIX_LOCAL_MCP_ANSWER_MS: String(ANSWER_MS) } });
  const window = await PlayedLibraryWindow.open(app.mainUrl);
  const port = await freePort();
  const status = await window.invoke('save_local_mcp_settings', { settings: { enabled: true, port } });
  assert.equal(status.running, true, JSON.stringify(status));
  return { app, window, port };
}

function answerAlways(window) {
  window.on(REQUEST_EVENT, (payload) => {
    void window.respond(payload.requestId, dispatch(payload.message));
  });
}

const ping = (id = 1) => JSON.stringify({ jsonrpc: '2.0', id, method: 'ping' });

describe('the local MCP endpoint of the headless application', () => {
  let app;
  let window;
  let port;
  let token;
  let lines;

  before(async () => {
    ({ app, window, port } = await startWithServer());
    await window.invoke('local_mcp_host_ready');
    answerAlways(window);
    ({ token } = await window.invoke('create_local_mcp_token', {
      name: 'Agent',
      permissions: { editing: 'read', library: 'read' },
    }));
    lines = (more = []) => [`Host: 127.0.0.1:${port}`, `Authorization: Bearer ${token}`, 'Content-Type: application/json', ...more];
  });
  after(async () => {
    window?.close();
    await app?.stop();
  });

  test('an MCP client connects, lists the tools its token may use and calls one', async () => {
    const client = new Client({ name: 'e2e-agent', version: '1.0.0' });
    const transport = new StreamableHTTPClientTransport(new URL(`http://127.0.0.1:${port}/mcp`), {
      requestInit: { headers: { Authorization: `Bearer ${token}` } },
    });
    await client.connect(transport);
    assert.equal(client.getServerVersion().name, 'vantorix-local');
    // The client also asked for an event stream with GET: the endpoint has none.
    const { tools } = await client.listTools();
    assert.deepEqual(
      tools.map((tool) => tool.name),
      ['get_video', 'list_videos'],
    );
    const called = await client.callTool({ name: 'get_video', arguments: { id: 'p1' } });
    assert.deepEqual(JSON.parse(called.content[0].text), { arguments: { id: 'p1' }, name: 'get_video' });
    await assert.rejects(client.callTool({ name: 'apply_edits', arguments: {} }), /Permission denied: apply_edits/);
    await client.close();
    const get = await exchangeRaw(port, `GET /mcp HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`);
    assert.equal(get.status, 405);
  });

  test('answers each check in its order with its status, head lines and body', async () => {
    const error = (code, message) => JSON.stringify({ error: { code, message }, id: null, jsonrpc: '2.0' });
    const missing =
      'Missing bearer token. Create one in Vantorix under Settings → AI agents and send it as Authorization: Bearer <token>.';
    const invalid = 'This token is not valid. It may have been revoked or rotated in Vantorix Settings → AI agents.';
    const rows = [
      ['malformed head', 'NOT HTTP\r\n\r\n', 400, ''],
      ['chunked', `POST /mcp HTTP/1.1\r\n${lines(['Transfer-Encoding: chunked']).join('\r\n')}\r\n\r\n`, 411, ''],
      ['too large', `POST /mcp HTTP/1.1\r\n${lines(['Content-Length: 1000001']).join('\r\n')}\r\n\r\n`, 413,
        error(-32600, 'Request too large')],
      ['another path', postRequest('/mcp/x', lines(), ping()), 404, ''],
      ['a rebound Host', postRequest('/mcp', [`Host: attacker.example:${port}`, ...lines().slice(1)], ping()), 403,
        error(-32600, 'Host not allowed')],
      ['another Origin', postRequest('/mcp', lines(['Origin: http://attacker.example']), ping()), 403,
        error(-32600, 'Origin not allowed')],
      ['GET', `GET /mcp HTTP/1.1\r\nHost: localhost:${port}\r\n\r\n`, 405, '', 'Allow: POST'],
      ['no token', postRequest('/mcp', [lines()[0], lines()[2]], ping()), 401, error(-32600, missing),
        'WWW-Authenticate: Bearer realm="Vantorix Desktop"'],
      ['a wrong token', postRequest('/mcp', [lines()[0], `Authorization: Bearer ${token.slice(0, -1)}${token.endsWith('0') ? '1' : '0'}`, lines()[2]], ping()),
        401, error(-32600, invalid), 'WWW-Authenticate: Bearer realm="Vantorix Desktop", error="invalid_token"'],
      ['text/plain', postRequest('/mcp', [...lines().slice(0, 2), 'Content-Type: text/plain'], ping()), 415,
        error(-32600, 'Send Content-Type: application/json')],
      ['not JSON', postRequest('/mcp', lines(), '{'), 400, error(-32700, 'Parse error')],
      ['a JSON number', postRequest('/mcp', lines(), '7'), 400, error(-32600, 'Invalid JSON-RPC request')],
      // The window's reply goes on as the window wrote it.
      ['a ping', postRequest('/mcp', lines(), ping(5)), 200, '{"jsonrpc":"2.0","id":5,"result":{}}'],
      ['a notification', postRequest('/mcp', lines(), '{"jsonrpc":"2.0","method":"notifications/initialized"}'), 202, ''],
      ['a batch', postRequest('/mcp', lines(), `[${ping(1)},{"jsonrpc":"2.0","method":"n"},${ping(2)}]`), 200,
        '[{"id":1,"jsonrpc":"2.0","result":{}},{"id":2,"jsonrpc":"2.0","result":{}}]'],
    ];
    for (const [what, request, status, body, extra] of rows) {
      const answer = await exchangeRaw(port, request);
      assert.equal(answer.status, status, what);
      assert.equal(answer.body, body, what);
      assert.deepEqual(
        answer.headers,
        [
          `Content-Type: ${body === '' ? 'text/plain' : 'application/json'}`,
          `Content-Length: ${Buffer.byteLength(body)}`,
          'Cache-Control: no-store',
          'Connection: close',
          ...(extra ? [extra] : []),
        ],
        what,
      );
    }
  });

  test('keeps only digests, refuses rotated and revoked texts at once and records the last use', async () => {
    const created = await window.invoke('create_local_mcp_token', { name: '  Rotating  ', access: 'read' });
    const entry = created.status.tokens[0];
    assert.equal(entry.name, 'Rotating');
    assert.equal(entry.prefix, created.token.slice(0, 10));
    assert.equal(entry.lastUsedAt, null);
    const pingWith = (text) => exchangeRaw(port, postRequest('/mcp', [lines()[0], `Authorization: Bearer ${text}`, lines()[2]], ping()));
    assert.equal((await pingWith(created.token)).status, 200);
    const used = (await window.invoke('local_mcp_status')).tokens.find((t) => t.id === entry.id);
    assert.equal(typeof used.lastUsedAt, 'number');

    const file = join(app.dataDir, 'local-mcp-tokens.json');
    const stored = await readFile(file, 'utf8');
    assert.ok(!stored.includes(created.token));
    assert.ok(!stored.includes(token));
    assert.equal((await stat(file)).mode & 0o777, 0o600);

    const rotated = await window.invoke('rotate_local_mcp_token', { id: entry.id });
    assert.equal((await pingWith(created.token)).status, 401);
    assert.equal((await pingWith(rotated.token)).status, 200);
    const status = await window.invoke('revoke_local_mcp_token', { id: entry.id });
    assert.ok(!status.tokens.some((t) => t.id === entry.id));
    assert.equal((await pingWith(rotated.token)).status, 401);
    assert.ok(!JSON.stringify(status).includes('hash'));
  });

  test('keeps at most 20 tokens', async () => {
    const { tokens } = await window.invoke('local_mcp_status');
    for (let i = tokens.length; i < 20; i += 1) await window.invoke('create_local_mcp_token', { name: `agent ${i}` });
    await assert.rejects(window.invoke('create_local_mcp_token', { name: 'one more' }), /You can keep up to 20 tokens\. Revoke one first\./);
    await assert.rejects(window.invoke('create_local_mcp_token', { name: 'x', access: 'admin' }), /invalid args `access`/);
  });
});

describe('the bridge to the played library window', () => {
  let app;
  let window;
  let port;
  let request;

  before(async () => {
    ({ app, window, port } = await startWithServer());
    const { token } = await window.invoke('create_local_mcp_token', { name: 'Agent' });
    request = (body) =>
      exchangeRaw(port, postRequest('/mcp', [`Host: 127.0.0.1:${port}`, `Authorization: Bearer ${token}`, 'Content-Type: application/json'], body));
  });
  after(async () => {
    window?.close();
    await app?.stop();
  });

  test('waits for the host, numbers requests from 1 and matches answers given out of order, null, late or never', async () => {
    // Sent before the host listens: it waits, and is served once the host says it is ready.
    const early = request(ping(1));
    await window.invoke('local_mcp_host_ready');
    const [first] = await window.received(REQUEST_EVENT, 1);
    assert.equal(first.requestId, 1);
    assert.equal(first.access, 'edit');
    assert.equal(first.permissions.library, 'edit');
    await window.respond(1, dispatch(first.message));
    assert.equal((await early).status, 200);

    // Two at once, answered in the opposite order.
    const a = request(ping('a'));
    await window.received(REQUEST_EVENT, 2);
    const b = request(ping('b'));
    const payloads = await window.received(REQUEST_EVENT, 3);
    await window.respond(payloads[2].requestId, dispatch(payloads[2].message));
    await window.respond(payloads[1].requestId, dispatch(payloads[1].message));
    assert.equal((await a).body, '{"jsonrpc":"2.0","id":"a","result":{}}');
    assert.equal((await b).body, '{"jsonrpc":"2.0","id":"b","result":{}}');

    // A null answer is no reply.
    const silent = request(ping(4));
    const [, , , fourth] = await window.received(REQUEST_EVENT, 4);
    await window.respond(fourth.requestId, null);
    assert.equal((await silent).status, 202);

    // No answer in time; the late answer changes nothing, nor does one for an id never issued.
    const unanswered = await request(ping(5));
    assert.equal(unanswered.status, 503);
    assert.equal(unanswered.body, '{"error":{"code":-32603,"message":"Vantorix did not answer in time. Try again."},"id":null,"jsonrpc":"2.0"}');
    assert.equal(await window.respond(5, dispatch(JSON.parse(ping(5)))), null);
    assert.equal(await window.respond(999, {}), null);
  });

  test('a port another program holds leaves the server stopped with the reason', async () => {
    const other = createServer();
    await new Promise((done) => other.listen(0, '127.0.0.1', done));
    const held = other.address().port;
    try {
      const status = await window.invoke('save_local_mcp_settings', { settings: { enabled: true, port: held } });
      assert.equal(status.running, false);
      assert.equal(status.error, `Port ${held} is in use by another app. Choose another port.`);
      assert.equal(status.url, `http://127.0.0.1:${held}/mcp`);
      await assert.rejects(window.invoke('save_local_mcp_settings', { settings: { enabled: true, port: 1023 } }), /Choose a port from 1024 to 65535/);
    } finally {
      await new Promise((done) => other.close(done));
    }
    const saved = JSON.parse(await readFile(join(app.dataDir, 'local-mcp.json'), 'utf8'));
    assert.deepEqual(saved, { enabled: true, port: held });
  });
});

describe('quitting with an agent waiting', () => {
  test('ends at once: the waiting request is let go and the listener stops', async () => {
    // The real waits: 120 s for an answer that never comes.
    const app = await startApplication();
    const window = await PlayedLibraryWindow.open(app.mainUrl);
    try {
      const port = await freePort();
      await window.invoke('save_local_mcp_settings', { settings: { enabled: true, port } });
      await window.invoke('local_mcp_host_ready');
      const { token } = await window.invoke('create_local_mcp_token', { name: 'Agent' });
      const waiting = exchangeRaw(
        port,
        postRequest('/mcp', [`Host: 127.0.0.1:${port}`, `Authorization: Bearer ${token}`, 'Content-Type: application/json'], ping()),
      ).catch((error) => ({ error }));
      await window.received(REQUEST_EVENT, 1);
      await app.control('exit', {});
      // Within the 5 s after which stop() would kill it: a clean exit, not a kill.
      const exit = await Promise.race([app.exited, new Promise((done) => setTimeout(() => done('still running'), 20_000))]);
      assert.deepEqual(exit, { code: 0, signal: null });
      const answer = await waiting;
      assert.notEqual(answer.status, 200);
    } finally {
      window.close();
      await app.stop();
    }
  });
});
