// Opening a recording in the editor against a bare video element, in the same run on the same
// file: a 30 s 1080p 30 fps recording opened from the library until the editor's preview has
// presented its first frame with the timeline drawn, then the same file in a bare element until it
// presented its first frame. Each is measured `runs` times, alternating, from a freshly loaded
// library page; the medians are compared.
// Usage: node bench/editor_open_bench.mjs [runs, default 5]
import { writeRecording } from '../e2e/support/editor_fixture.js';
import { openMainPage } from '../e2e/support/main_page.js';

const runs = Number(process.argv[2] ?? 5);
// The preview may take this many times the bare element's first frame: it also reads the project,
// builds the first edit and lays out the whole editor.
const ALLOWED_RATIO = 4;
const ID = '5e1d7a0c-0000-4000-8000-00000000b0e1';
const WINDOW_CLIENT = '/assets/window_client.js';

// Resolves with the page's clock once `video` has presented a frame (or, without frame callbacks,
// once it has one to show and the next animation frame painted it).
const FIRST_FRAME = `(video) => new Promise((done) => {
  if ('requestVideoFrameCallback' in video) video.requestVideoFrameCallback(() => done(performance.now()));
  else if (video.readyState >= 2) requestAnimationFrame(() => done(performance.now()));
  else video.addEventListener('loadeddata', () => requestAnimationFrame(() => done(performance.now())), { once: true });
})`;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

let opened;
try {
  opened = await openMainPage();
  const { app, page } = opened;
  await page.setViewportSize({ width: 1440, height: 900 });
  await writeRecording(app.libraryDir, ID, { title: 'Open bench', seconds: 30, size: '1920x1080' });
  const library = async () => {
    await page.goto(app.mainUrl);
    await page.locator('[data-screen="library"]').waitFor();
  };

  const openEditor = () =>
    page.evaluate(
      async ({ client, id, firstFrame }) => {
        const { browserNetwork, create_window_client } = await import(client);
        const bridge = create_window_client(location.href, browserNetwork()).bridge;
        const presented = new Function(`return (${firstFrame})`)();
        const started = performance.now();
        await bridge.invoke('show_main', { projectId: id });
        const video = await new Promise((done) => {
          const look = () => {
            const found = document.querySelector('[data-editor-state="ready"] [data-layer="screen"]');
            if (found !== null && document.querySelector('[data-trim-lane]') !== null) done(found);
            else requestAnimationFrame(look);
          };
          look();
        });
        return (await presented(video)) - started;
      },
      { client: WINDOW_CLIENT, id: ID, firstFrame: FIRST_FRAME },
    );

  const bareElement = (src) =>
    page.evaluate(
      async ({ src, firstFrame }) => {
        const presented = new Function(`return (${firstFrame})`)();
        const started = performance.now();
        const video = document.createElement('video');
        video.preload = 'auto';
        video.muted = true;
        video.src = src;
        video.style.cssText = 'position:fixed;left:0;top:0;width:640px;height:360px;z-index:99';
        document.body.append(video);
        return (await presented(video)) - started;
      },
      { src, firstFrame: FIRST_FRAME },
    );

  const editor = [];
  const bare = [];
  for (let run = 0; run < runs; run += 1) {
    await library();
    editor.push(await openEditor());
    const src = await page.locator('[data-layer="screen"]').getAttribute('src');
    await library();
    bare.push(await bareElement(src));
  }
  const ratio = median(editor) / median(bare);
  console.log(`editor, open to first preview frame: median ${median(editor).toFixed(0)} ms (${editor.map((ms) => ms.toFixed(0)).join(', ')})`);
  console.log(`bare element, first frame:           median ${median(bare).toFixed(0)} ms (${bare.map((ms) => ms.toFixed(0)).join(', ')})`);
  console.log(`ratio: ${ratio.toFixed(2)} (at most ${ALLOWED_RATIO} wanted)`);
  if (ratio > ALLOWED_RATIO) process.exitCode = 1;
} finally {
  await opened?.close();
}
