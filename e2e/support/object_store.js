import { createServer } from 'node:http';

/**
 * The object store behind the upload addresses: takes PUTs from the page (with CORS), keeping each
 * body with its type and how long it took to arrive, and serves what it holds.
 */
export async function startObjectStore() {
  const files = new Map();
  const server = createServer((request, response) => {
    const cors = { 'access-control-allow-origin': '*', 'access-control-allow-methods': 'PUT, GET', 'access-control-allow-headers': 'content-type' };
    if (request.method === 'OPTIONS') return void response.writeHead(204, cors).end();
    if (request.method === 'PUT') {
      const chunks = [];
      const startedAt = performance.now();
      request.on('data', (chunk) => chunks.push(chunk));
      request.on('end', () => {
        files.set(request.url, { type: request.headers['content-type'], bytes: Buffer.concat(chunks), ms: performance.now() - startedAt });
        response.writeHead(200, cors).end();
      });
      return;
    }
    const file = files.get(request.url);
    if (file === undefined) return void response.writeHead(404, cors).end();
    response.writeHead(200, { ...cors, 'content-type': file.type, 'content-length': file.bytes.length }).end(file.bytes);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { files, url: `http://127.0.0.1:${server.address().port}`, close: () => new Promise((done) => server.close(done)) };
}
