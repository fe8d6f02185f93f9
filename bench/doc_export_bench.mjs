// An agent's export of a documentation article with 40 screenshots (`doc_export`, DocBook): the
// core downloads the images four at a time from an HTTPS image host (`doc_export_images`), the
// library window writes the texts that name them, and the core writes the zip of both
// (`write_doc_export`); against curl fetching the same 40 images four at a time from the same
// host, in one run. Fails when the export takes more than 1.5 × curl.
// Usage: node bench/doc_export_bench.mjs [rounds, default 5]
import { execFile } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { promisify } from 'node:util';
import { freePort } from '../e2e/support/application.js';
import { connectAgent, toolValue } from '../e2e/support/agents_harness.js';
import { startCloudStandIns } from '../e2e/support/cloud_stand_ins.js';
import { startImageServer } from '../e2e/support/image_server.js';
import { png } from '../e2e/support/png_file.js';
import { openSignedInMainPage } from '../e2e/support/signed_in_main_page.js';

const run = promisify(execFile);
const rounds = Number(process.argv[2] ?? 5);
const IMAGES = 40;
const ALLOWED = 1.5;
const HOST = 'images.example.test';

// Screenshots of 800 × 500 whose pixels do not compress, about 1.2 MB each, as a photo-like page would be.
const noise = randomBytes(800 * 500 * 3);
const pictures = new Map(Array.from({ length: IMAGES }, (_, i) => [`/a/${i + 1}.png`, png(800, 500, (x, y) => {
  const at = (y * 800 + x) * 3;
  return [noise[at] ^ i, noise[at + 1], noise[at + 2]];
})]));
const figure = (i) => ({ id: `figure-${i}`, kind: 'figure', image: { imageId: `img-${i}`, assetId: `asset-${i}`, width: 800, height: 500, viewMode: 'full' } });
const article = { version: 1, title: 'Bench article', topics: [{ id: 'topic-1', type: 'task', title: 'Bench', shortDescription: '', blocks: Array.from({ length: IMAGES }, (_, i) => figure(i + 1)) }] };
const median = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];

let images;
let cloud;
let main;
let client;
try {
  images = await startImageServer(HOST, pictures);
  cloud = await startCloudStandIns({ sessionMode: true });
  const urls = Array.from({ length: IMAGES }, (_, i) => images.url(`/a/${i + 1}.png`));
  cloud.functions['docArticles:exportData'] = () => ({ document: article, uid: 'u', assetUrls: Object.fromEntries(urls.map((url, i) => [`asset-${i + 1}`, url])) });
  main = await openSignedInMainPage(cloud, { env: images.environment });
  const port = await freePort();
  await main.played.invoke('save_local_mcp_settings', { settings: { enabled: true, port } });
  const { token } = await main.played.invoke('create_local_mcp_token', { name: 'Bench', access: 'edit' });
  client = await connectAgent(port, token);
  const [host, resolvedPort, address] = images.environment.VANTORIX_TEST_RESOLVE.split(':');
  const curlArgs = ['--silent', '--fail', '--parallel', '--parallel-max', '4', '--cacert', images.environment.SSL_CERT_FILE, '--resolve', `${host}:${resolvedPort}:${address}`,
    ...urls.flatMap((url) => ['-o', '/dev/null', url])];
  const exportTimes = [];
  const curlTimes = [];
  for (let round = 0; round < rounds; round += 1) {
    const started = performance.now();
    const exported = toolValue(await client.callTool({ name: 'doc_export', arguments: { articleId: 'a1', format: 'docbook' } }));
    exportTimes.push(performance.now() - started);
    if (exported.missingImages !== 0) throw new Error(`${exported.missingImages} images missing`);
    const begun = performance.now();
    await run('curl', curlArgs);
    curlTimes.push(performance.now() - begun);
  }
  const ratio = median(exportTimes) / median(curlTimes);
  const megabytes = [...pictures.values()].reduce((sum, bytes) => sum + bytes.length, 0) / 1e6;
  console.log(`doc_export of ${IMAGES} images (${megabytes.toFixed(1)} MB): median ${median(exportTimes).toFixed(0)} ms; curl four at a time ${median(curlTimes).toFixed(0)} ms; ratio ${ratio.toFixed(2)} (allowed ${ALLOWED})`);
  if (ratio > ALLOWED) process.exitCode = 1;
} finally {
  await client?.close();
  await main?.close();
  await cloud?.close();
  await images?.close();
}
