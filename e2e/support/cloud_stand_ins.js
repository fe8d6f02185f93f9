import { createHash, randomBytes } from 'node:crypto';
import { createServer } from 'node:http';

/**
 * One plain-HTTP server on 127.0.0.1 that records every request and answers with `handler`, or
 * with what the promise it returns gives, so a test can hold an answer back.
 */
async function recordingServer(handler) {
  const requests = [];
  const server = createServer((request, response) => {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', async () => {
      const bytes = Buffer.concat(chunks);
      const recorded = { method: request.method, url: request.url, headers: request.headers, body: bytes.toString(), bytes };
      requests.push(recorded);
      const answer = (await handler(recorded)) ?? { status: 404, json: { message: 'not found' } };
      const headers = { ...(answer.headers ?? {}) };
      let text = answer.body ?? '';
      if (answer.json !== undefined) {
        text = JSON.stringify(answer.json);
        headers['content-type'] = 'application/json';
      }
      response.writeHead(answer.status ?? 200, headers);
      response.end(text);
    });
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const url = `http://127.0.0.1:${server.address().port}`;
  return {
    url,
    server,
    requests,
    to: (path) => requests.filter((request) => request.url.split('?')[0] === path),
    close: () => new Promise((done) => server.close(done)),
  };
}

const base64url = (buffer) => buffer.toString('base64url');
const jsonPart = (value) => base64url(Buffer.from(JSON.stringify(value)));

/**
 * A backend access token shaped as a JWT, as the backend's client reads its lifetime from it; its
 * last part says "access-N-…", so a test can look for tokens that leaked.
 */
function accessToken(number) {
  const iat = Math.floor(Date.now() / 1000);
  const claims = { sub: 'user_e2e', iss: 'stand-in', aud: 'convex', iat, exp: iat + 3600 };
  return `${jsonPart({ alg: 'none', typ: 'JWT' })}.${jsonPart(claims)}.access-${number}-${base64url(randomBytes(12))}`;
}

/**
 * The backend's multipart upload functions, added to `functions`, with the object store behind
 * the part addresses they sign (PUTs to the backend's own server): each file is cut into parts of
 * `partSize` bytes, each stored part answered with an ETag, and a completed file kept whole in
 * `stored` under its storage id, with the name and type that began its upload.
 */
function multipartUploads(backendUrl, functions, partSize = 5 * 1024 * 1024) {
  const sessions = new Map();
  const stored = new Map();
  const session = (id) => {
    const found = sessions.get(id);
    if (found === undefined) throw new Error(`Uncaught Error: no upload session ${id}`);
    return found;
  };
  functions['multipartUploads:begin'] = ({ fileName, contentType, sizeBytes }) => {
    const sessionId = `upload-${sessions.size + 1}`;
    sessions.set(sessionId, { fileName, contentType, sizeBytes, parts: new Map(), recorded: new Map() });
    return { sessionId, partSizeBytes: partSize, partCount: Math.ceil(sizeBytes / partSize) };
  };
  functions['multipartUploads:signPart'] = ({ sessionId, partNumber }) => {
    session(sessionId);
    return { url: `${backendUrl()}/storage/${sessionId}/${partNumber}?signature=stand-in` };
  };
  functions['multipartUploadData:recordPart'] = ({ sessionId, partNumber, etag, sizeBytes }) => {
    const part = session(sessionId).parts.get(partNumber);
    if (part === undefined || etag !== part.etag || sizeBytes !== part.bytes.length) throw new Error('Uncaught Error: part does not match');
    session(sessionId).recorded.set(partNumber, part.bytes);
  };
  functions['multipartUploads:complete'] = ({ sessionId }) => {
    const upload = session(sessionId);
    const parts = [...upload.recorded.keys()].sort((a, b) => a - b).map((number) => upload.recorded.get(number));
    const storageId = `storage-${stored.size + 1}`;
    stored.set(storageId, { fileName: upload.fileName, contentType: upload.contentType, bytes: Buffer.concat(parts) });
    sessions.delete(sessionId);
    return storageId;
  };
  functions['multipartUploads:abort'] = ({ sessionId }) => {
    sessions.delete(sessionId);
  };
  const storePart = (request) => {
    const [, storage, sessionId, number] = new URL(request.url, 'http://stand-in').pathname.split('/');
    const upload = sessions.get(sessionId);
    if (storage !== 'storage' || upload === undefined || request.headers.authorization !== undefined) return { status: 403, body: '' };
    const etag = `"${createHash('md5').update(request.bytes).digest('hex')}"`;
    upload.parts.set(Number(number), { etag, bytes: request.bytes });
    return { headers: { etag }, body: '' };
  };
  return { stored, storePart };
}

/**
 * The web application and the backend as the desktop sees them. `sessionMode` says whether the
 * features probe offers sign-in sessions; `features` adds the site's switches to its answer.
 * In session mode the sign-in page sends the browser to
 * the desktop's callback with a one-time code, and the code exchange checks the PKCE verifier
 * against the challenge (S256) before it issues a session. Access tokens issued are kept in
 * `state.issued`, in order. The site serves guide pages once `state.guidePages` is true.
 */
export async function startCloudStandIns({ sessionMode, features = {} }) {
  const state = { challenge: null, code: null, session: null, signedOut: false, checkedS256: false, accessTokens: 0, issued: [], guidePages: false };
  const web = await recordingServer((request) => {
    const url = new URL(request.url, 'http://stand-in');
    const bearer = (request.headers.authorization ?? '').replace(/^Bearer /, '');
    switch (url.pathname) {
      case '/api/features':
        // The page asks from its own origin, as the web application allows.
        return sessionMode ? { json: { auth: 'better-auth', ...features }, headers: { 'access-control-allow-origin': '*' } } : { status: 404, json: {} };
      case '/desktop/sign-in': {
        state.challenge = url.searchParams.get('code_challenge');
        if (url.searchParams.get('code_challenge_method') !== 'S256') return { status: 400, body: 'S256 only' };
        state.code = base64url(randomBytes(30));
        const callback = `http://127.0.0.1:${url.searchParams.get('port')}/callback?code=${state.code}&state=${encodeURIComponent(url.searchParams.get('state'))}`;
        return { status: 302, headers: { location: callback } };
      }
      case '/api/auth/desktop/exchange': {
        const { code, codeVerifier } = JSON.parse(request.body);
        const expected = base64url(createHash('sha256').update(codeVerifier).digest());
        if (code !== state.code || expected !== state.challenge) return { status: 400, json: { message: 'PKCE check failed' } };
        state.checkedS256 = true;
        state.session = `session-${base64url(randomBytes(24))}`;
        return { json: { token: state.session, user: { id: 'user_e2e' } } };
      }
      case '/api/auth/get-session':
        if (bearer !== state.session) return { status: 401, json: {} };
        return { json: { session: { activeOrganizationId: null }, user: { id: 'user_e2e', name: 'Ada Lovelace', email: 'ada@example.com' } } };
      case '/api/auth/convex/token':
        if (bearer !== state.session) return { status: 401, json: {} };
        state.accessTokens += 1;
        state.issued.push(accessToken(state.accessTokens));
        return { json: { token: state.issued.at(-1) } };
      case '/api/auth/organization/set-active':
        return bearer === state.session ? { json: {} } : { status: 401, json: {} };
      case '/api/auth/sign-out':
        state.signedOut = bearer === state.session;
        return { json: {} };
      case '/videos':
        return { headers: { 'content-type': 'text/html' }, body: '<!doctype html><title>Videos</title>' };
      case '/p/vantorix-desktop-check':
        // The site's guide pages, missing unless the test turns them on.
        return state.guidePages ? { headers: { 'content-type': 'text/html' }, body: '<!doctype html><title>Guide</title>' } : undefined;
      default:
        return undefined;
    }
  });
  const functions = {
    'organizations:mine': () => ({ organizations: [] }),
  };
  const uploads = multipartUploads(() => backend.url, functions);
  const backend = await recordingServer(async (request) => {
    if (request.method === 'PUT') return uploads.storePart(request);
    if (!['/api/query', '/api/mutation', '/api/action'].includes(request.url)) return undefined;
    const { path, args } = JSON.parse(request.body);
    const run = functions[path];
    if (run === undefined) return { json: { status: 'error', errorMessage: 'Uncaught Error: unknown function' } };
    try {
      return { json: { status: 'success', value: (await run(args)) ?? null } };
    } catch (error) {
      // A function's structured error (a ConvexError) carries its data beside the message.
      const data = error.data === undefined ? {} : { errorData: error.data };
      return { json: { status: 'error', errorMessage: error.message, ...data } };
    }
  });
  return {
    web,
    backend,
    state,
    /**
     * The backend's HTTP functions by path, `(args) => value` or a promise of it; a throw (or a
     * rejection) fails the call with its message, and with its `data` as the error data when it
     * has some. Tests add their own.
     */
    functions,
    /** The files stored through the multipart upload functions, by storage id. */
    stored: uploads.stored,
    close: async () => {
      await web.close();
      await backend.close();
    },
  };
}

/** The calls of one backend function that reached the stand-ins, queries, actions and mutations alike, in order. */
export function functionCalls(cloud, path) {
  return ['/api/query', '/api/action', '/api/mutation']
    .flatMap((target) => cloud.backend.to(target))
    .map((request) => JSON.parse(request.body))
    .filter((call) => call.path === path);
}
