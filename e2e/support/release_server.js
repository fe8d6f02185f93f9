import { createHash, generateKeyPairSync, randomBytes, sign } from 'node:crypto';
import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { makeCertificates } from './test_certificates.js';

/** A minisign key pair: the public-key file and prehashed signature files, each as one base64 line. */
function minisignKeys() {
  const { publicKey, privateKey } = generateKeyPairSync('ed25519');
  const keyId = randomBytes(8);
  const raw = Buffer.from(publicKey.export({ format: 'jwk' }).x, 'base64url');
  const line = Buffer.concat([Buffer.from('Ed'), keyId, raw]).toString('base64');
  const publicKeyFile = Buffer.from(`untrusted comment: minisign public key\n${line}\n`).toString('base64');
  // The trusted comment names the release's archive, as the release tooling signs it: the
  // application takes only a signature made for the version the manifest offers.
  const signFile = (bytes, version) => {
    const hash = createHash('blake2b512').update(bytes).digest();
    const signature = sign(null, hash, privateKey);
    const comment = `timestamp:1765000000\tfile:vantorix-${version}.tar.gz`;
    const global = sign(null, Buffer.concat([signature, Buffer.from(comment)]), privateKey);
    const text =
      'untrusted comment: signature from minisign secret key\n' +
      `${Buffer.concat([Buffer.from('ED'), keyId, signature]).toString('base64')}\n` +
      `trusted comment: ${comment}\n${global.toString('base64')}\n`;
    return Buffer.from(text).toString('base64');
  };
  return { publicKeyFile, signFile };
}

/** A ustar archive holding the one file "vantorix", gzip-compressed, as a release is packed. */
export function releaseArchive(content) {
  const body = Buffer.from(content);
  const header = Buffer.alloc(512);
  header.write('vantorix', 0);
  header.write('0000755\0', 100);
  header.write('0000000\0', 108);
  header.write('0000000\0', 116);
  header.write(`${body.length.toString(8).padStart(11, '0')}\0`, 124);
  header.write('15115354000\0', 136);
  header.write('        ', 148);
  header.write('0', 156);
  header.write('ustar\u000000', 257);
  let sum = 0;
  for (const byte of header) sum += byte;
  header.write(`${sum.toString(8).padStart(6, '0')}\0 `, 148);
  const padding = Buffer.alloc((512 - (body.length % 512)) % 512);
  return gzipSync(Buffer.concat([header, body, padding, Buffer.alloc(1024)]));
}

/**
 * The product's download server as the update service sees it: an HTTPS server on 127.0.0.1
 * with its own authority, offering `version` with `archive` signed by its own key. `environment`
 * is what the application needs to use it.
 */
export async function startReleaseServer({ version, notes, archive }) {
  const folder = await mkdtemp(join(tmpdir(), 'vantorix-releases-'));
  const certificates = await makeCertificates(folder);
  const keys = minisignKeys();
  let port = 0;
  const server = createServer({ cert: certificates.cert, key: certificates.key }, (request, response) => {
    if (request.url === '/desktop/latest.json') {
      const manifest = {
        version,
        notes,
        pub_date: '2026-12-16T09:00:00Z',
        platforms: { 'linux-x86_64': { url: `https://127.0.0.1:${port}/vantorix.tar.gz`, signature: keys.signFile(archive, version) } },
      };
      response.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(manifest));
    } else if (request.url === '/vantorix.tar.gz') {
      response.writeHead(200, { 'Content-Length': archive.length }).end(archive);
    } else {
      response.writeHead(404).end('not found');
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  port = server.address().port;
  return {
    environment: {
      VANTORIX_UPDATE_MANIFEST_URL: `https://127.0.0.1:${port}/desktop/latest.json`,
      VANTORIX_UPDATE_PUBLIC_KEY: keys.publicKeyFile,
      SSL_CERT_FILE: certificates.ca,
    },
    close: async () => {
      await new Promise((done) => server.close(done));
      await rm(folder, { recursive: true, force: true });
    },
  };
}
