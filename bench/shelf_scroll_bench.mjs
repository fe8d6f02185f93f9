// Scrolling long cloud lists in the real library window in Debian's Chromium, in one run: the
// media shelf with 5,000 items and the review queue with 1,000 reviews, each against the same
// screen with an empty list. Frames are counted with requestAnimationFrame while the screen's
// scrolling area moves a step every frame for a few seconds. Fails when a long list draws less
// than 0.9 × the frames of its empty screen.
// Usage: node bench/shelf_scroll_bench.mjs [seconds per measure, default 3]
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { startCloudStandIns } from '../e2e/support/cloud_stand_ins.js';
import { FRAME_QUERIES } from '../e2e/support/frame_queries.js';
import { startObjectStore } from '../e2e/support/object_store.js';
import { openSignedInMainPage } from '../e2e/support/signed_in_main_page.js';
import { attachSyncBackend } from '../e2e/support/sync_backend.js';
import { frames } from './scroll_frames.mjs';

const run = promisify(execFile);
const seconds = Number(process.argv[2] ?? 3);
const REQUIRED = 0.9;

let cloud;
let storage;
let sync;
let opened;
try {
  cloud = await startCloudStandIns({ sessionMode: true });
  storage = await startObjectStore();
  const { stdout: png } = await run('convert', ['-size', '320x180', 'gradient:#bfdbfe-#1e40af', 'png:-'], { encoding: 'buffer' });
  storage.files.set('/thumb.png', { type: 'image/png', bytes: png, ms: 0 });
  const lists = { media: [], reviews: [] };
  const shelf = Array.from({ length: 5000 }, (_, index) => ({ _id: `m${index}`, kind: 'picture', name: `Picture ${index + 1}`, url: `${storage.url}/thumb.png`, width: 320, height: 180, sizeBytes: png.length, usedIn: index % 3, canEdit: true, mine: true }));
  const queue = Array.from({ length: 1000 }, (_, index) => ({ _id: `r${index}`, title: `Review ${index + 1}`, stage: ['internal', 'client', 'final'][index % 3], number: 1 + (index % 4), versionId: 'main', dueAt: Date.now() + index * 3_600_000, createdByName: 'Ada Lovelace', participants: [{ _id: `p${index}`, name: 'Grace Hopper', kind: 'internal', status: 'pending' }] }));
  sync = attachSyncBackend(cloud.backend.server, {
    accepts: (token) => cloud.state.issued.includes(token),
    queries: {
      ...FRAME_QUERIES,
      'media:list': () => lists.media,
      'media:gifSearch': () => ({ enabled: false }),
      'reviews:queue': () => ({ assigned: lists.reviews, all: lists.reviews, notifications: [], unread: 0 }),
    },
  });
  opened = await openSignedInMainPage(cloud, { width: 1440, height: 900 });
  const { page } = opened;
  await opened.played.invoke('save_settings', { settings: { webUrl: cloud.web.url, convexUrl: cloud.backend.url, organizations: false } });
  await page.reload();

  const figures = [];
  const measure = async (what, open, selector, fill) => {
    await open();
    const empty = await frames(page, '[data-screen]', seconds);
    fill();
    await sync.refresh();
    const full = await frames(page, selector, seconds);
    figures.push({ what, empty, full, ratio: full / empty });
  };
  await measure(
    'media shelf, 5,000 items',
    async () => {
      await page.locator('[data-sidebar-item="library"]').click();
      await page.getByRole('tab', { name: 'Media' }).click();
      await page.getByText('No media yet').waitFor();
    },
    '[data-media-card="m0"]',
    () => (lists.media = shelf),
  );
  await measure(
    'review queue, 1,000 reviews',
    async () => {
      await page.locator('[data-sidebar-item="reviews"]').click();
      await page.getByText('Nothing is assigned to you.', { exact: false }).waitFor();
    },
    '[data-review-row="r999"]',
    () => (lists.reviews = queue),
  );
  for (const { what, empty, full, ratio } of figures) console.log(`${what}: ${full} frames against ${empty} on the empty screen, ratio ${ratio.toFixed(2)} (at least ${REQUIRED})`);
  if (figures.some((figure) => !(figure.ratio >= REQUIRED))) process.exitCode = 1;
} finally {
  sync?.close();
  await opened?.close();
  await cloud?.close();
  await storage?.close();
}
