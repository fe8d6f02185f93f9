import { WebSocketServer } from 'ws';

/** A failure a backend function throws with data, as the backend's application errors carry it. */
export class BackendFailure extends Error {
  constructor(data) {
    super('Server Error');
    this.data = data;
  }
}

/** A version stamp's timestamp on the wire: the unsigned 64-bit number, little-endian, in base64. */
function encodeTs(ts) {
  const bytes = Buffer.alloc(8);
  bytes.writeBigUInt64LE(ts);
  return bytes.toString('base64');
}

const PING_MS = 10_000;

/**
 * The backend's live sync protocol as its browser client speaks it, on the stand-in backend's
 * own HTTP server (the path "/api/<client version>/sync"), scripted by the test:
 * - `queries[path]({ args, token })` gives a query's value (a promise holds its answer back; a
 *   throw fails it), evaluated again for every subscribed query after each change;
 * - `mutations[path]({ args, token })` runs a mutation: its value is the result; a
 *   `BackendFailure` fails it with data, any other throw with the message alone;
 * - `actions[path]({ args, token })` runs an action the same way (an action has no timestamp);
 * - `accepts(token)` says whether an access token signs in; a refused one gets an AuthError.
 * Messages are handled one at a time per connection, in order, so the version stamps chain as
 * the client checks them. Every client message is recorded with its connection's number.
 */
export function attachSyncBackend(server, { queries = {}, mutations = {}, actions = {}, accepts = () => true } = {}) {
  const script = { queries, mutations, actions, accepts };
  const received = [];
  const connections = new Set();
  let ts = 1n;
  let connectionCount = 0;
  const sockets = new WebSocketServer({ noServer: true });

  const onUpgrade = (request, socket, head) => {
    if (!/^\/api\/[^/]+\/sync$/.test(request.url)) {
      socket.destroy();
      return;
    }
    sockets.handleUpgrade(request, socket, head, (ws) => serve(ws));
  };
  server.on('upgrade', onUpgrade);

  function serve(ws) {
    const connection = {
      number: ++connectionCount,
      // The client's stamp before its first transition.
      version: { querySet: 0, identity: 0, ts: 0n },
      queries: new Map(),
      token: null,
    };
    connections.add(connection);
    const send = (message) => ws.readyState === ws.OPEN && ws.send(JSON.stringify(message));
    const wire = (version) => ({ querySet: version.querySet, identity: version.identity, ts: encodeTs(version.ts) });

    const evaluate = async (queryId) => {
      const { udfPath, args } = connection.queries.get(queryId);
      const handler = script.queries[udfPath];
      try {
        if (handler === undefined) throw new Error(`Could not find public function for '${udfPath}'`);
        const value = await handler({ args, token: connection.token });
        return { type: 'QueryUpdated', queryId, value: value ?? null, logLines: [], journal: null };
      } catch (error) {
        return {
          type: 'QueryFailed',
          queryId,
          errorMessage: `[Request ID: q${queryId}] Server Error\nUncaught Error: ${error.message}`,
          logLines: [],
          journal: null,
          ...(error instanceof BackendFailure ? { errorData: error.data } : {}),
        };
      }
    };

    /** Moves the connection to `change` of its stamp at the current timestamp, with fresh values of the given queries. */
    const transition = async (change, queryIds, removed = []) => {
      const next = { ...connection.version, ...change, ts };
      const modifications = [];
      for (const queryId of queryIds) if (connection.queries.has(queryId)) modifications.push(await evaluate(queryId));
      for (const queryId of removed) modifications.push({ type: 'QueryRemoved', queryId });
      send({ type: 'Transition', startVersion: wire(connection.version), endVersion: wire(next), modifications });
      connection.version = next;
    };

    const handlers = {
      Connect: async () => {
        connection.version = { querySet: 0, identity: 0, ts: 0n };
        connection.queries.clear();
        connection.token = null;
      },
      ModifyQuerySet: async (message) => {
        const added = [];
        const removed = [];
        for (const change of message.modifications) {
          if (change.type === 'Add') {
            connection.queries.set(change.queryId, { udfPath: change.udfPath, args: change.args[0] ?? {} });
            added.push(change.queryId);
          } else {
            connection.queries.delete(change.queryId);
            removed.push(change.queryId);
          }
        }
        await transition({ querySet: message.newVersion }, added, removed);
      },
      Authenticate: async (message) => {
        if (message.tokenType === 'User' && !script.accepts(message.value)) {
          send({ type: 'AuthError', error: 'Could not verify OIDC token claim', baseVersion: message.baseVersion, authUpdateAttempted: true });
          return;
        }
        connection.token = message.tokenType === 'User' ? message.value : null;
        await transition({ identity: message.baseVersion + 1 }, [...connection.queries.keys()]);
      },
      Mutation: async (message) => {
        const handler = script.mutations[message.udfPath];
        try {
          if (handler === undefined) throw new Error(`Could not find public function for '${message.udfPath}'`);
          const value = await handler({ args: message.args[0] ?? {}, token: connection.token });
          ts += 1n;
          send({ type: 'MutationResponse', requestId: message.requestId, success: true, result: value ?? null, ts: encodeTs(ts), logLines: [] });
          // Queued behind this message on this connection, so the response goes first.
          void refreshAll();
        } catch (error) {
          send({
            type: 'MutationResponse',
            requestId: message.requestId,
            success: false,
            result: `[Request ID: m${message.requestId}] Server Error\nUncaught Error: ${error.message}\n    at handler (../convex/${message.udfPath.split(':')[0]}.ts:1:1)`,
            logLines: [],
            ...(error instanceof BackendFailure ? { errorData: error.data } : {}),
          });
        }
      },
      Action: async (message) => {
        const handler = script.actions[message.udfPath];
        try {
          if (handler === undefined) throw new Error(`Could not find public function for '${message.udfPath}'`);
          const value = await handler({ args: message.args[0] ?? {}, token: connection.token });
          send({ type: 'ActionResponse', requestId: message.requestId, success: true, result: value ?? null, logLines: [] });
          // What the action changed reaches every subscriber, as the mutations it ran would.
          void refreshAll();
        } catch (error) {
          send({
            type: 'ActionResponse',
            requestId: message.requestId,
            success: false,
            result: `[Request ID: a${message.requestId}] Server Error\nUncaught Error: ${error.message}`,
            logLines: [],
            ...(error instanceof BackendFailure ? { errorData: error.data } : {}),
          });
        }
      },
    };

    connection.refresh = () => transition({}, [...connection.queries.keys()]);
    // What the backend says when the signed-in token runs out: the client must ask for another.
    connection.expire = async () =>
      send({ type: 'AuthError', error: 'Token expired', baseVersion: connection.version.identity - 1, authUpdateAttempted: false });
    let queue = Promise.resolve();
    connection.run = (work) => {
      queue = queue.then(work).catch((error) => send({ type: 'FatalError', error: String(error) }));
      return queue;
    };
    ws.on('message', (data) => {
      const message = JSON.parse(String(data));
      received.push({ connection: connection.number, ...message });
      connection.run(() => handlers[message.type]?.(message));
    });
    const ping = setInterval(() => send({ type: 'Ping' }), PING_MS);
    ws.on('close', () => {
      clearInterval(ping);
      connections.delete(connection);
    });
  }

  /** Sends every open connection the current values of all its queries at a new timestamp. */
  async function refreshAll() {
    ts += 1n;
    await Promise.all([...connections].map((connection) => connection.run(connection.refresh)));
  }

  return {
    script,
    received,
    /** The client messages of one type so far. */
    of: (type) => received.filter((message) => message.type === type),
    refresh: refreshAll,
    /** Tells every signed-in connection that its token has expired. */
    expire: () => Promise.all([...connections].filter((connection) => connection.token !== null).map((connection) => connection.run(connection.expire))),
    close: () => {
      server.off('upgrade', onUpgrade);
      for (const client of sockets.clients) client.terminate();
      sockets.close();
    },
  };
}
