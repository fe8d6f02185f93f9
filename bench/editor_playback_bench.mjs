// The editor's preview against a bare video element, in the same run on the same file: a 1080p
// 30 fps recording with a still text overlay played for 10 s in the editor, then in a bare
// element, counting presented frames (video frame callbacks) of each. Over the still stretch the
// overlay canvases must not redraw and React must not render per frame (commits counted through
// the renderer's devtools hook).
// With --transcript-words N the recording has a word-timed transcript of N words and the editor
// plays with the Transcript tool open, following the spoken word.
// Usage: node bench/editor_playback_bench.mjs [seconds, default 10] [--transcript-words N]
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { writeRecording } from '../e2e/support/editor_fixture.js';
import { openInEditor } from '../e2e/support/editor_page.js';
import { openMainPage } from '../e2e/support/main_page.js';
import { page_thread_times, thread_time_spent } from './renderer_threads.mjs';

const wordsFlag = process.argv.indexOf('--transcript-words');
const transcriptWords = wordsFlag >= 0 ? Number(process.argv[wordsFlag + 1]) : 0;
const seconds = Number(process.argv[2] !== undefined && !process.argv[2].startsWith('--') ? process.argv[2] : 10);
const REQUIRED_RATIO = 0.95;
const ID = '5e1d7a0c-0000-4000-8000-00000000b001';

// Counts React's commits: React reports each one to a devtools hook when the page has one.
const COMMIT_COUNTER = `window.__commits = 0; window.__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
  supportsFiber: true, renderers: new Map(), inject() { return 1; }, checkDCE() {},
  onCommitFiberRoot() { window.__commits += 1; }, onCommitFiberUnmount() {}, onPostCommitFiberRoot() {},
};`;

let opened;
try {
  opened = await openMainPage();
  const { app, page } = opened;
  await page.setViewportSize({ width: 1440, height: 900 });
  await page.addInitScript(COMMIT_COUNTER);
  await page.reload();
  await page.locator('[data-screen="library"]').waitFor();
  const length = (seconds + 3) * 1000;
  // Words spread evenly over the recording, a hundred to a segment: the spoken word changes every frame.
  const words = Array.from({ length: transcriptWords }, (_, i) => [`word${i % 997}`, Math.floor((i * length) / transcriptWords), Math.floor(((i + 1) * length) / transcriptWords)]);
  const segmentBreaks = words.filter((_, i) => i > 0 && i % 100 === 0).map(([, start]) => start);
  const { dir, file } = await writeRecording(app.libraryDir, ID, {
    title: 'Playback bench',
    seconds: seconds + 3,
    size: '1920x1080',
    ...(transcriptWords > 0 ? { words, segmentBreaks } : {}),
  });
  const record = JSON.parse(await readFile(file, 'utf8'));
  record.editState = { version: 2, textOverlays: [{ id: 'still', text: 'A still caption', startMs: 0, endMs: (seconds + 3) * 1000, x: 0.5, y: 0.15, fontSize: 42, color: '#ffffff', background: '#111827cc' }] };
  await writeFile(join(dir, 'project.json'), JSON.stringify(record, null, 2));
  await openInEditor(page, ID);
  await page.locator('[data-layer="screen"]').evaluate((video) => new Promise((done) => (video.readyState >= 3 ? done() : video.addEventListener('canplaythrough', done, { once: true }))));
  await page.waitForFunction(() => Number(document.querySelector('[data-compositor-canvas="overlays"]')?.dataset.draws ?? 0) > 0);
  if (transcriptWords > 0) {
    await page.getByRole('button', { name: 'Transcript', exact: true }).click();
    await page.waitForFunction((count) => document.querySelectorAll('[data-word-list] [data-word]').length === count, transcriptWords, { timeout: 60_000 });
  }

  // The page's main thread's processor time per second over the count: what playing costs the page,
  // which the machine's other work does not change as much as it changes the frames presented.
  const count = async (selector, ms) => {
    const before = await page_thread_times();
    const counted = await countFrames(selector, ms);
    const spent = thread_time_spent(before, await page_thread_times());
    return { ...counted, mainMsPerS: (1000 * (spent.chromium ?? spent.CrRendererMain ?? 0)) / ms };
  };
  const countFrames = (selector, ms) =>
    page.evaluate(
      ({ selector, ms }) =>
        new Promise((done) => {
          const video = document.querySelector(selector);
          let frames = 0;
          const canvas = document.querySelector('[data-compositor-canvas="overlays"]');
          const drawsBefore = Number(canvas?.dataset.draws ?? 0);
          const commitsBefore = window.__commits;
          const note = () => {
            frames += 1;
            video.requestVideoFrameCallback(note);
          };
          video.requestVideoFrameCallback(note);
          setTimeout(() => done({ frames, draws: Number(canvas?.dataset.draws ?? 0) - drawsBefore, commits: window.__commits - commitsBefore }), ms);
        }),
      { selector, ms },
    );

  await page.locator('[data-play-button]').click();
  await page.waitForFunction(() => document.querySelector('[data-layer="screen"]').currentTime > 0.3);
  const editor = await count('[data-layer="screen"]', seconds * 1000);
  await page.locator('[data-play-button]').click();

  const src = await page.locator('[data-layer="screen"]').getAttribute('src');
  await page.evaluate((src) => {
    const video = document.createElement('video');
    video.id = 'bare';
    video.muted = true;
    video.src = src;
    video.style.cssText = 'position:fixed;left:0;top:0;width:640px;height:360px;z-index:99';
    document.body.append(video);
    return new Promise((done) => video.addEventListener('canplaythrough', () => video.play().then(done), { once: true }));
  }, src);
  await page.waitForFunction(() => document.querySelector('#bare').currentTime > 0.3);
  const bare = await count('#bare', seconds * 1000);

  const ratio = editor.frames / bare.frames;
  const followed = transcriptWords > 0 ? ` with the Transcript tool following ${transcriptWords} words` : '';
  console.log(`editor preview${followed}: ${editor.frames} presented frames in ${seconds} s`);
  console.log(`bare element:   ${bare.frames} presented frames in ${seconds} s`);
  console.log(`ratio: ${ratio.toFixed(3)} (at least ${REQUIRED_RATIO} wanted)`);
  console.log(`page main thread: ${editor.mainMsPerS.toFixed(0)} ms a second playing in the editor, ${bare.mainMsPerS.toFixed(0)} ms for the bare element`);
  console.log(`over the still stretch: ${editor.draws} overlay redraws, ${editor.commits} React commits`);
  if (ratio < REQUIRED_RATIO || editor.draws > 0 || editor.commits > seconds) process.exitCode = 1;
} finally {
  await opened?.close();
}
