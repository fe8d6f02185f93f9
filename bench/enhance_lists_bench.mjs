// The editor's Enhance tool on a shared recording, in the real library window in Debian's Chromium
// against the headless core, with each of its four cloud lists held back 300 ms by the backend
// stand-in: the time from pressing the tool to its lists in the page, in one run of several openings,
// against one delay. The lists are asked at once, so the panel must be ready within 1.5 × the delay.
// Usage: node bench/enhance_lists_bench.mjs
import { readFile, writeFile } from 'node:fs/promises';
import { setTimeout as delay } from 'node:timers/promises';
import { startCloudStandIns } from '../e2e/support/cloud_stand_ins.js';
import { writeRecording } from '../e2e/support/editor_fixture.js';
import { openInEditor } from '../e2e/support/editor_page.js';
import { FRAME_QUERIES } from '../e2e/support/frame_queries.js';
import { openSignedInMainPage, pointAtStandIns } from '../e2e/support/signed_in_main_page.js';
import { attachSyncBackend } from '../e2e/support/sync_backend.js';

const DELAY_MS = 300;
const REQUIRED = 1.5;
const OPENINGS = 5;
const PROJECT = '1a2b3c4d-0000-4000-8000-0000000000b5';

let cloud;
let sync;
let opened;
try {
  cloud = await startCloudStandIns({ sessionMode: true });
  for (const path of ['vantorixV2:listInteractiveElements', 'vantorixV2:listDocuments', 'vantorixV2:listTaskProposals', 'vantorixV2:listTasks']) {
    cloud.functions[path] = async () => (await delay(DELAY_MS), []);
  }
  sync = attachSyncBackend(cloud.backend.server, { accepts: (token) => cloud.state.issued.includes(token), queries: { ...FRAME_QUERIES, 'mediaOverlays:sources': () => [], 'audioTracks:mediaUrls': () => [] } });
  opened = await openSignedInMainPage(cloud, { width: 1440, height: 900 });
  const recording = await writeRecording(opened.app.libraryDir, PROJECT, { title: 'Bench tour', seconds: 4 });
  const record = JSON.parse(await readFile(recording.file, 'utf8'));
  record.cloud = { videoId: 'vid_bench', shareUrl: `${cloud.web.url}/s/vid_bench`, server: cloud.web.url, editRevision: 0, uploadedAt: Date.now() };
  await writeFile(recording.file, JSON.stringify(record, null, 2));
  await pointAtStandIns(opened, cloud);
  const { page } = opened;
  await openInEditor(page, PROJECT);

  const times = [];
  for (let round = 0; round < OPENINGS; round += 1) {
    // Away and back: each opening asks the lists afresh.
    await page.getByRole('button', { name: 'Select', exact: true }).click();
    await page.locator('[data-interaction-form]').waitFor({ state: 'detached' });
    // Timed inside the page, from the press on the tool to the moment the lists' form is in the
    // document: the test driver's own polling would round the end up to its next look.
    await page.evaluate(() => {
      window.enhanceListsShown = new Promise((resolve) => {
        let pressed = null;
        document.addEventListener('pointerdown', () => (pressed ??= performance.now()), { capture: true, once: true });
        const observer = new MutationObserver(() => {
          if (pressed === null || !document.querySelector('[data-interaction-form]')) return;
          observer.disconnect();
          resolve(performance.now() - pressed);
        });
        observer.observe(document.body, { childList: true, subtree: true });
      });
    });
    await page.getByRole('button', { name: 'Enhance', exact: true }).click();
    times.push(await page.evaluate(() => window.enhanceListsShown));
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  const ratio = median / DELAY_MS;
  console.log(`enhance lists ready: min ${times[0].toFixed(0)} ms, median ${median.toFixed(0)} ms, max ${times[times.length - 1].toFixed(0)} ms; one delay ${DELAY_MS} ms`);
  console.log(`ratio (median / one delay): ${ratio.toFixed(2)} (required ≤ ${REQUIRED})`);
  if (ratio > REQUIRED) process.exitCode = 1;
} finally {
  sync?.close();
  await opened?.close();
  await cloud?.close();
}
