#!/usr/bin/env node
// The teleprompter's scrolling against the frames Chromium offers, in the same run: a 50,000-
// character script scrolls in the teleprompter window while a frame counter of the same page
// counts every animation frame. Prints the share of frames that moved the script; it must be at
// least 95 %. Run after a release build: node bench/teleprompter_scroll_bench.mjs
import { startApplication } from '../e2e/support/application.js';
import { startBrowser } from '../e2e/support/browser.js';

const SCRIPT_LENGTH = 50_000;
const MEASURE_MS = 4000;
const REQUIRED_SHARE = 0.95;

function longScript() {
  const paragraphs = [];
  let length = 0;
  for (let i = 0; length < SCRIPT_LENGTH; i++) {
    const text =
      i % 6 === 0
        ? `# Part ${i / 6 + 1}`
        : `Line ${i}: every sentence of this script passes the reading marker at the speed of the words.`;
    paragraphs.push(text, i % 3 === 2 ? '' : null);
    length += text.length + 2;
  }
  return paragraphs.filter((line) => line !== null).join('\n').slice(0, SCRIPT_LENGTH);
}

const app = await startApplication();
const browser = await startBrowser();
try {
  const created = await app.hostLine('the recorder bar', (line) => line.op === 'create' && line.label === 'recorder');
  const bar = await browser.context.newPage();
  await bar.goto(created.url);
  await bar.locator('[data-view="RecorderBarView"]').waitFor();
  await bar.evaluate(async () => {
    const { browserNetwork, create_window_client } = await import('/assets/window_client.js');
    await create_window_client(location.href, browserNetwork()).desktop_api.showTeleprompter(false);
  });
  const window = await app.hostLine('the teleprompter', (line) => line.op === 'create' && line.label === 'teleprompter');
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 680, height: 360 });
  await page.goto(window.url);
  await page.evaluate(
    (script) => localStorage.setItem('vantorix-teleprompter', JSON.stringify({ script, settings: { wordsPerMinute: 260 } })),
    longScript(),
  );
  await page.reload();
  await page.locator('[data-teleprompter-scroller]').waitFor();
  const share = await page.evaluate(async (measureMs) => {
    const { browserNetwork, create_window_client } = await import('/assets/window_client.js');
    const client = create_window_client(location.href, browserNetwork());
    const scroller = document.querySelector('[data-teleprompter-scroller]');
    await client.bridge.emitTo('teleprompter', 'teleprompter-status', { status: 'recording' });
    // Wait for the first step of the scroll, then count.
    while (scroller.scrollTop === 0) await new Promise((done) => requestAnimationFrame(done));
    let offered = 0;
    let moved = 0;
    let last = scroller.scrollTop;
    const end = performance.now() + measureMs;
    await new Promise((done) => {
      const frame = () => {
        offered++;
        if (scroller.scrollTop !== last) moved++;
        last = scroller.scrollTop;
        if (performance.now() < end) requestAnimationFrame(frame);
        else done();
      };
      requestAnimationFrame(frame);
    });
    return { offered, moved };
  }, MEASURE_MS);
  const ratio = share.moved / share.offered;
  console.log(
    `teleprompter scroll: ${share.moved} of ${share.offered} frames moved the script (${(ratio * 100).toFixed(1)} %, required ${REQUIRED_SHARE * 100} %)`,
  );
  process.exitCode = ratio >= REQUIRED_SHARE ? 0 : 1;
} finally {
  await browser.close();
  await app.stop();
}
