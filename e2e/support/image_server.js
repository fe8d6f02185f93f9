import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { makeCertificates } from './test_certificates.js';

/**
 * An image host of the public internet as the application sees it: HTTPS on 127.0.0.1 under the
 * dotted `name`, with a certificate of the test's own authority, serving `images` (path → PNG
 * bytes). `environment` makes the application trust it and resolve the name to it.
 */
export async function startImageServer(name, images) {
  const folder = await mkdtemp(join(tmpdir(), 'vantorix-images-'));
  const certificates = await makeCertificates(folder, [`DNS:${name}`]);
  const served = [];
  const server = createServer({ cert: certificates.cert, key: certificates.key }, (request, response) => {
    const bytes = images.get(request.url.split('?')[0]);
    served.push(request.url);
    if (bytes === undefined) response.writeHead(404).end('not found');
    else response.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': bytes.length }).end(bytes);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  return {
    url: (path) => `https://${name}:${port}${path}`,
    served,
    environment: { SSL_CERT_FILE: certificates.ca, VANTORIX_TEST_RESOLVE: `${name}:${port}:127.0.0.1` },
    close: async () => {
      await new Promise((done) => server.close(done));
      await rm(folder, { recursive: true, force: true });
    },
  };
}
