// The bug report's logs in the real library window in Debian's Chromium, in one run:
// - a 200,000-event gzip logs file fetched, unpacked, read and shown in the logs viewer, timed from
//   the page's request for it to the viewer's first rows and to the whole log read and indexed (the
//   counts, the timeline's marks and the HAR export ready), each against `gzip -dc` of the same file;
// - the viewer (its 1,500 rows) and a knowledge base of 1,000 articles scrolled a step every frame,
//   each against the same screen without the rows.
// Fails when the first rows or the whole log take more than 3 × gzip's time, or a list draws under
// 0.9 × its empty screen's frames.
// Usage: node bench/bug_logs_bench.mjs [seconds per scroll measure, default 3]
import { execFile } from 'node:child_process';
import { mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';
import { openCloudScreen } from '../e2e/support/cloud_screen.js';
import { startMediaServer } from '../e2e/support/media_server.js';
import { frames } from './scroll_frames.mjs';

const run = promisify(execFile);
const seconds = Number(process.argv[2] ?? 3);
const EVENTS = 200_000;
const LOAD_LIMIT = 3;
const FRAMES_REQUIRED = 0.9;

function logs_file(count) {
  const events = [];
  for (let i = 0; i < count; i += 1) {
    const t = i * 5;
    if (i % 4 === 0) events.push({ t, kind: 'console', level: i % 40 === 0 ? 'error' : 'log', text: `Rendered row ${i} of the order table` });
    else if (i % 4 === 1) events.push({ t, kind: 'request', method: 'GET', url: `https://api.shop.test/orders/${i}?page=${i % 7}`, status: i % 50 === 1 ? 500 : 200, statusText: 'OK', durationMs: 20 + (i % 90), requestHeaders: [{ name: 'Accept', value: 'application/json' }], mimeType: 'application/json', type: 'fetch' });
    else if (i % 4 === 2) events.push({ t, kind: 'action', action: 'click', target: { name: `Row ${i}`, role: 'button' }, x: i % 1280, y: i % 720 });
    else events.push({ t, kind: 'navigation', url: `https://shop.test/orders/${i}`, title: `Order ${i}`, transition: 'link', sameDocument: true });
  }
  return { page: { url: 'https://shop.test/orders', title: 'Orders' }, device: { viewport: { width: 1280, height: 720, dpr: 1 } }, segments: { startedAtEpochMs: Date.UTC(2026, 11, 19) }, events };
}

/** The median wall time of `gzip -dc` of the file, in milliseconds. */
async function gzip_ms(path) {
  const times = [];
  for (let i = 0; i < 5; i += 1) {
    const start = performance.now();
    await run('sh', ['-c', `gzip -dc '${path}' > /dev/null`]);
    times.push(performance.now() - start);
  }
  return times.sort((a, b) => a - b)[2];
}

const folder = await mkdtemp(join(tmpdir(), 'vantorix-logs-bench-'));
const gz = gzipSync(JSON.stringify(logs_file(EVENTS)));
const gzPath = join(folder, 'logs.json.gz');
await writeFile(gzPath, gz);
const media = await startMediaServer({ '/logs.json.gz': { body: gz, type: 'application/octet-stream' }, '/empty.json': { body: Buffer.from('{"events":[]}'), type: 'application/json' } });
const state = { logs: 'empty', articles: [] };
const report = (id) => ({
  report: { reportId: id, title: 'Orders table freezes', fields: {}, steps: [], status: 'draft', format: { name: 'Standard bug report', sections: [{ id: 'summary', label: 'Summary', kind: 'text' }] } },
  video: null,
  page: { visibility: 'team' },
  diagnostics: { eventsUrl: `${media.origin}/${id === 'full' ? 'logs.json.gz' : 'empty.json'}`, counts: null, highlights: [] },
  submission: {},
  canEdit: false,
});
let screen;
try {
  screen = await openCloudScreen({
    features: { recordingLinks: true, docs: true, knowledgeBase: true },
    functions: () => ({
      queries: {
        'bugReports:get': ({ args }) => report(args.reportId),
        'recordingLinks:list': () => ({
          enabled: true,
          secretConfigured: true,
          links: [{ _id: 'l1', name: 'Orders', status: 'open', bugReport: {}, createdAt: 1, canManage: false }],
          submissions: ['empty', 'full'].map((id, i) => ({ _id: `s_${id}`, linkId: 'l1', videoId: `v_${id}`, createdAt: 10 + i, seen: true })),
        }),
        'bugReports:list': () => ({ reports: ['empty', 'full'].map((id) => ({ _id: id, videoId: `v_${id}`, linkId: 'l1', title: `Report ${id}`, createdAt: 1, status: 'draft' })) }),
        'captureSites:list': () => ({ sites: [], links: [] }),
        'docArticles:list': () => state.articles,
        'docArticles:access': () => ({ enabled: false }),
        'kb:categories': () => [{ _id: 'c1', name: 'Orders', order: 0 }],
        'kb:siteSettings': () => ({ suggested: { name: 'Help', slug: 'help' } }),
      },
    }),
  });
  const { page } = screen;
  const gzipTime = await gzip_ms(gzPath);

  // The logs: from the page's request for the file to the moment the viewer's first rows are in the page.
  await page.locator('[data-sidebar-item="recordingLinks"]').click();
  const seen = (selector) =>
    page.evaluate(
      (wanted) =>
        new Promise((done) => {
          const observer = new MutationObserver(() => {
            if (document.querySelector(wanted) === null) return;
            observer.disconnect();
            done(performance.now());
          });
          observer.observe(document.body, { childList: true, subtree: true, attributes: true });
        }),
      selector,
    );
  const shown = seen('[data-log-rows]');
  const whole = seen('[data-logs-viewer="complete"]');
  await page.locator('[data-link-item="full"] button').click();
  const shownAt = await shown;
  const wholeAt = await whole;
  const requestedAt = await page.evaluate((url) => performance.getEntriesByType('resource').findLast((e) => e.name === url)?.startTime ?? null, `${media.origin}/logs.json.gz`);
  const loadTime = requestedAt === null ? Number.POSITIVE_INFINITY : shownAt - requestedAt;
  const wholeTime = requestedAt === null ? Number.POSITIVE_INFINITY : wholeAt - requestedAt;
  const viewerFrames = await frames(page, '[data-log-rows]', seconds);

  await page.getByRole('button', { name: 'All bug reports' }).click();
  await page.locator('[data-link-item="empty"] button').click();
  await page.getByText('Nothing here').waitFor();
  const emptyFrames = await frames(page, '[data-screen]', seconds);

  await page.locator('[data-sidebar-item="docs"]').click();
  await page.getByText('No articles yet').waitFor();
  const docsEmpty = await frames(page, '[data-screen]', seconds);
  state.articles = Array.from({ length: 1000 }, (_, i) => ({ _id: `a${i}`, title: `Article ${i + 1}`, summary: 'How to find an order and change it.', types: ['task'], revision: 1, categoryId: i % 2 === 0 ? 'c1' : undefined, kbOrder: i, updatedAt: Date.now() - i * 60_000, canEdit: true }));
  await screen.refresh();
  const docsFull = await frames(page, '[data-article="a999"]', seconds);

  const figures = [
    { what: `logs of ${EVENTS.toLocaleString('en')} events fetched, unpacked and its first rows shown`, value: loadTime / gzipTime, limit: `at most ${LOAD_LIMIT}`, ok: loadTime / gzipTime <= LOAD_LIMIT, detail: `${loadTime.toFixed(0)} ms against gzip -dc ${gzipTime.toFixed(0)} ms` },
    { what: `the whole log of ${EVENTS.toLocaleString('en')} events read and indexed`, value: wholeTime / gzipTime, limit: `at most ${LOAD_LIMIT}`, ok: wholeTime / gzipTime <= LOAD_LIMIT, detail: `${wholeTime.toFixed(0)} ms against gzip -dc ${gzipTime.toFixed(0)} ms` },
    { what: 'logs viewer, 1,500 rows, scrolled', value: viewerFrames / emptyFrames, limit: `at least ${FRAMES_REQUIRED}`, ok: viewerFrames / emptyFrames >= FRAMES_REQUIRED, detail: `${viewerFrames} frames against ${emptyFrames}` },
    { what: 'knowledge base, 1,000 articles, scrolled', value: docsFull / docsEmpty, limit: `at least ${FRAMES_REQUIRED}`, ok: docsFull / docsEmpty >= FRAMES_REQUIRED, detail: `${docsFull} frames against ${docsEmpty}` },
  ];
  for (const f of figures) console.log(`${f.what}: ratio ${f.value.toFixed(2)} (${f.limit}); ${f.detail}`);
  if (figures.some((f) => !f.ok)) process.exitCode = 1;
} finally {
  await screen?.close();
  await media.close();
}
