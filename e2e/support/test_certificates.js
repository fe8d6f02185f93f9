import { execFile } from 'node:child_process';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

/**
 * A certificate authority of the test's own and a server certificate it signed for `names`
 * (subjectAltName entries such as "IP:127.0.0.1" or "DNS:images.example.test"), written into
 * `folder`: trust `ca` (SSL_CERT_FILE) and serve with `cert` and `key`.
 */
export async function makeCertificates(folder, names = ['IP:127.0.0.1']) {
  const file = (name) => join(folder, name);
  await writeFile(file('server.ext'), `subjectAltName=${names.join(',')}\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n`);
  await run('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes', '-days', '2',
    '-subj', '/CN=Vantorix test authority', '-keyout', file('ca-key.pem'), '-out', file('ca.pem')]);
  await run('openssl', ['req', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes', '-subj', `/CN=${names[0].split(':')[1]}`,
    '-keyout', file('server-key.pem'), '-out', file('server.csr')]);
  await run('openssl', ['x509', '-req', '-in', file('server.csr'), '-CA', file('ca.pem'), '-CAkey', file('ca-key.pem'),
    '-CAcreateserial', '-days', '2', '-extfile', file('server.ext'), '-out', file('server.pem')]);
  return { ca: file('ca.pem'), cert: await readFile(file('server.pem')), key: await readFile(file('server-key.pem')) };
}
