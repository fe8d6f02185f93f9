import { createServer } from 'node:http';

/**
 * A stand-in for the media storage on 127.0.0.1: serves the given files ({ '/path': { body,
 * type } }) to any origin with CORS, with byte ranges, and 404 for anything else. `requests`
 * counts the requests per path.
 */
export async function startMediaServer(files) {
  const requests = new Map();
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    requests.set(path, (requests.get(path) ?? 0) + 1);
    response.setHeader('Access-Control-Allow-Origin', '*');
    response.setHeader('Accept-Ranges', 'bytes');
    const file = files[path];
    if (file === undefined) {
      response.writeHead(404).end();
      return;
    }
    const range = /^bytes=(\d*)-(\d*)$/.exec(request.headers.range ?? '');
    if (range !== null) {
      const start = range[1] === '' ? 0 : Number(range[1]);
      const end = range[2] === '' ? file.body.length - 1 : Math.min(Number(range[2]), file.body.length - 1);
      response.writeHead(206, { 'Content-Type': file.type, 'Content-Range': `bytes ${start}-${end}/${file.body.length}`, 'Content-Length': end - start + 1 });
      response.end(file.body.subarray(start, end + 1));
      return;
    }
    response.writeHead(200, { 'Content-Type': file.type, 'Content-Length': file.body.length });
    response.end(file.body);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    requests,
    close: () => new Promise((done) => server.close(done)),
  };
}
