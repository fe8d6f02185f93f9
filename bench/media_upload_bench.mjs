// A 200 MB clip put on the media shelf from the real library window in Debian's Chromium (its
// XMLHttpRequest PUT with progress) against `curl -T` of the same file, both to one object-store
// stand-in on 127.0.0.1, in one run; each rate is the body's bytes over the time the store took to
// receive it. Fails when the page reaches less than 0.5 × curl's rate, or the upload fails.
// Usage: node bench/media_upload_bench.mjs
import { execFile } from 'node:child_process';
import { mkdtemp, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { startCloudStandIns } from '../e2e/support/cloud_stand_ins.js';
import { FRAME_QUERIES } from '../e2e/support/frame_queries.js';
import { startObjectStore } from '../e2e/support/object_store.js';
import { openSignedInMainPage } from '../e2e/support/signed_in_main_page.js';
import { attachSyncBackend } from '../e2e/support/sync_backend.js';

const run = promisify(execFile);
const REQUIRED = 0.5;
const LARGEST = 200 * 1_048_576;

const folder = await mkdtemp(join(tmpdir(), 'vantorix-media-bench-'));
let cloud;
let storage;
let sync;
let opened;
try {
  // About 190 MB of 1080p at a fixed 40 Mbit/s: under the clip limit of 200 MB and 3 minutes.
  const clip = join(folder, 'Big_clip.mp4');
  await run('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'testsrc2=size=1920x1080:rate=30', '-t', '38', '-c:v', 'libx264', '-preset', 'ultrafast', '-b:v', '40M', '-minrate', '40M', '-maxrate', '40M', '-bufsize', '80M', '-pix_fmt', 'yuv420p', clip]);
  const { size } = await stat(clip);
  if (size > LARGEST) throw new Error(`the clip came out at ${size} bytes, over the limit`);

  cloud = await startCloudStandIns({ sessionMode: true });
  storage = await startObjectStore();
  let finished = null;
  sync = attachSyncBackend(cloud.backend.server, {
    accepts: (token) => cloud.state.issued.includes(token),
    queries: { ...FRAME_QUERIES, 'media:list': () => [] },
    mutations: { 'media:prepareUpload': ({ args }) => ({ uploadUrl: `${storage.url}/page`, storageId: 'st_page', contentType: args.contentType }) },
    actions: { 'media:finishUpload': ({ args }) => ((finished = args), { _id: 'm_page', kind: 'video', name: args.name }) },
  });
  opened = await openSignedInMainPage(cloud, { width: 1280, height: 860 });
  const { page } = opened;
  await opened.played.invoke('save_settings', { settings: { webUrl: cloud.web.url, convexUrl: cloud.backend.url, organizations: false } });
  await page.reload();
  await page.getByRole('tab', { name: 'Media' }).click();
  await page.getByRole('button', { name: 'Upload media' }).first().click();

  await run('curl', ['-sS', '-f', '-T', clip, '-H', 'Content-Type: video/mp4', `${storage.url}/curl`]);
  await page.locator('[data-media-chooser]').setInputFiles(clip);
  await page.locator('[data-upload-job="done"], [data-upload-job="failed"]').first().waitFor({ timeout: 300_000 });
  const failure = await page.locator('[data-upload-job="failed"]').count();
  const bySide = (path) => {
    const file = storage.files.get(path);
    if (file === undefined || file.bytes.length !== size) throw new Error(`${path} did not arrive whole`);
    return size / 1_048_576 / (file.ms / 1000);
  };
  const curlRate = bySide('/curl');
  const pageRate = bySide('/page');
  const ratio = pageRate / curlRate;
  console.log(`clip: ${(size / 1_048_576).toFixed(1)} MB, ${finished?.durationMs ?? '?'} ms reported to the backend`);
  console.log(`curl -T: ${curlRate.toFixed(0)} MB/s`);
  console.log(`page PUT: ${pageRate.toFixed(0)} MB/s`);
  console.log(`ratio ${ratio.toFixed(2)} (at least ${REQUIRED})`);
  if (failure > 0 || finished === null || !(ratio >= REQUIRED)) process.exitCode = 1;
} finally {
  sync?.close();
  await opened?.close();
  await cloud?.close();
  await storage?.close();
  await rm(folder, { recursive: true, force: true });
}
