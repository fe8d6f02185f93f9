// The compositor's frame rate in headless Chromium: an export's frame of a playing 1080p30 screen
// video with a camera bubble, reframing along the cursor, click ripples, a key badge, a text
// overlay and captions, drawn as the export draws it (on the drawing threads, each handed the
// videos' current pictures) and finished as the export does (a VideoFrame of the canvas), against
// the real-time need of 30 fps and against the bare screen frame alone, in the same run; the same
// frame drawn on the page's own thread alone beside them. The recordings lie in the library and
// play through the window's own file address, as an export's do.
// Usage: node bench/render_compositor_bench.mjs [seconds per measure, default 4]
import { execFile } from 'node:child_process';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { openMainPage } from '../e2e/support/main_page.js';
import { page_thread_times, thread_time_spent } from './renderer_threads.mjs';

const run = promisify(execFile);
const seconds = Number(process.argv[2] ?? 4);
const REAL_TIME_FPS = 30;
const REQUIRED = 1.5;

let opened;
try {
  opened = await openMainPage();
  const folder = join(opened.app.libraryDir, 'render-bench');
  await mkdir(folder, { recursive: true });
  const screenFile = join(folder, 'screen.mp4');
  const cameraFile = join(folder, 'camera.mp4');
  await run('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'testsrc2=size=1920x1080:rate=30', '-t', '12', '-c:v', 'libx264', '-preset', 'veryfast', '-pix_fmt', 'yuv420p', screenFile]);
  await run('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'mandelbrot=size=640x480:rate=30', '-t', '12', '-c:v', 'libx264', '-preset', 'veryfast', '-pix_fmt', 'yuv420p', cameraFile]);
  const result = await opened.page.evaluate(
    async ({ screenFile, cameraFile, seconds }) => {
      const compositor = await import('/assets/render_compositor.js');
      const { browserNetwork, create_window_client } = await import('/assets/window_client.js');
      const { bridge } = create_window_client(location.href, browserNetwork());
      const video = async (file) => {
        const element = document.createElement('video');
        element.muted = true;
        element.loop = true;
        element.playsInline = true;
        element.src = bridge.convertFileSrc(file);
        // Hidden, as the export's own elements are.
        Object.assign(element.style, { position: 'fixed', left: '-10px', top: '-10px', width: '2px', height: '2px', opacity: '0' });
        document.body.append(element);
        await element.play();
        return element;
      };
      const screen = await video(screenFile);
      const camera = await video(cameraFile);
      const words = 'Here is how the new deploy screen ships a release in five minutes flat'.split(' ');
      const cues = [{ id: 'c1', text: words.join(' '), startMs: 0, endMs: 12_000, words: words.map((text, i) => ({ text, startMs: i * 800, endMs: i * 800 + 700 })) }];
      const cursor = Array.from({ length: 120 }, (_, i) => [i * 100, 0.5 + 0.4 * Math.sin(i / 10), 0.5 + 0.3 * Math.cos(i / 13)]);
      const clicks = Array.from({ length: 12 }, (_, i) => ({ id: `c${i}`, startMs: i * 1000, endMs: i * 1000 + 900, x: 0.3 + 0.04 * i, y: 0.4, color: '#2563eb', size: 90 }));
      const editState = {
        version: 2,
        outputAspect: '16:9',
        crop: { top: 0.1, right: 0.1, bottom: 0.1, left: 0.1 },
        camera: { x: 0.85, y: 0.8, size: 0.26, shape: 'circle', strokeWidth: 3, strokeColor: '#ffffff', mirror: true, visible: true },
        textOverlays: [{ id: 't', startMs: 0, endMs: 12_000, text: 'Deploying in five minutes', x: 0.5, y: 0.12, fontSize: 48, color: '#ffffff', background: '#0f172acc', style: { font: 'sans', weight: 700, shadow: true } }],
        interactions: { clicksEnabled: true, keysEnabled: true, clicks, keys: [{ id: 'k', startMs: 0, endMs: 12_000, label: '⌘ Shift D', x: 0.5, y: 0.88 }] },
      };
      const captions = compositor.caption_overlays({ cues, style: { preset: 'pop', position: 'bottom' } });
      const render = (changes, withCaptions = true) => ({
        editState: { ...editState, ...changes },
        durationMs: 12_000,
        separateLayers: true,
        zoomEffects: [{ id: 'z', startMs: 2000, endMs: 8000, x: 0.6, y: 0.4, scale: 1.6 }],
        cursorTrack: cursor,
        captions: withCaptions ? captions : [],
      });
      const prepare = (changes, withCaptions) => compositor.prepare_render_input(render(changes, withCaptions));
      const noInteractions = { ...editState.interactions, clicksEnabled: false, keysEnabled: false };
      const hiddenCamera = { ...editState.camera, visible: false };
      const bareEdit = { camera: hiddenCamera, textOverlays: [], interactions: noInteractions };
      // What each layer costs: the screen against the bare frame, the camera against the screen
      // alone, and each overlay kind alone over an empty frame, where the screen's far larger and
      // noisier cost does not drown it.
      const inputs = {
        'screen alone': [prepare(bareEdit, false), true],
        'screen and camera': [prepare({ ...bareEdit, camera: editState.camera }, false), true],
        'empty frame': [prepare(bareEdit, false), false],
        'text overlay': [prepare({ ...bareEdit, textOverlays: editState.textOverlays }, false), false],
        captions: [prepare(bareEdit, true), false],
        'click ripples': [prepare({ ...bareEdit, interactions: { ...editState.interactions, keysEnabled: false } }, false), false],
        'key badge': [prepare({ ...bareEdit, interactions: { ...editState.interactions, clicksEnabled: false } }, false), false],
      };
      const full = prepare({});
      // The drawing threads an export of this size would draw with, as many as it would take.
      const threads = await compositor.open_frame_workers({ width: 1920, height: 1080, render: render({}), options: {} });
      if (threads === null) throw new Error('This web view cannot draw frames on threads of their own.');
      const canvas = document.createElement('canvas');
      canvas.width = 1920;
      canvas.height = 1080;
      // Opaque and smoothing at high quality, as the export's canvas is.
      const context = canvas.getContext('2d', { alpha: false });
      context.imageSmoothingQuality = 'high';
      const sources = {
        screen: { image: screen, width: 1920, height: 1080 },
        camera: { image: camera, width: 640, height: 480 },
      };
      let frames = 0;
      const finish = () => new VideoFrame(canvas, { timestamp: (frames += 1) * 33_333 }).close();
      const request = () => ({ width: 1920, height: 1080, sourceTimeMs: (screen.currentTime * 1000) % 12_000 });
      // The videos' current pictures, handed to a drawing thread as the export hands its decoded ones.
      const handed = () => ({ screen: { image: new VideoFrame(screen), width: 1920, height: 1080 }, camera: { image: new VideoFrame(camera), width: 640, height: 480 } });
      const inFlight = [];
      // Starts a frame on the threads, first finishing the oldest when as many are drawing as an export lets draw.
      const start_on_threads = async () => {
        if (inFlight.length >= 2 * threads.threads) (await inFlight.shift()).close();
        frames += 1;
        inFlight.push(threads.draw(request(), handed(), { timestampUs: frames * 33_333, durationUs: 33_333 }));
      };
      const drain = async () => {
        while (inFlight.length > 0) (await inFlight.shift()).close();
      };
      const draws = {
        full: () => compositor.draw_frame(context, full, request(), sources),
        bare: () => context.drawImage(screen, 0, 0, 1920, 1080),
      };
      for (const [name, [input, withSources]] of Object.entries(inputs)) {
        draws[name] = () => compositor.draw_frame(context, input, request(), withSources ? sources : {});
      }
      const totals = Object.fromEntries([...Object.keys(draws), 'threads'].map((name) => [name, { frames: 0, ms: 0, slices: [], turns: [] }]));
      let phase;
      const slice = async (name, count) => {
        const start = performance.now();
        for (let k = 0; k < count; k += 1) {
          if (name === 'threads') {
            await start_on_threads();
          } else {
            draws[name]();
            finish();
          }
        }
        await drain();
        const ms = performance.now() - start;
        if (phase === 'layers') {
          totals[name].slices.push(ms / count);
        } else {
          totals[name].frames += count;
          totals[name].ms += ms;
          totals[name].turns.push(ms / count);
        }
      };
      // Warm-up: fonts, decoders and the canvas's caches.
      phase = 'warm-up';
      for (const name of Object.keys(draws)) await slice(name, 5);
      await slice('threads', 4 * threads.threads);
      for (const total of Object.values(totals)) Object.assign(total, { frames: 0, ms: 0, slices: [], turns: [] });
      phase = 'frames';
      // The whole frame on the threads, on the page's thread and the bare one take turns in short
      // slices, so that a machine whose speed drifts during the run slows them alike and their ratios
      // keep their meaning. A slice on the threads counts from its first frame's start to its last
      // frame's end, filling and emptying the threads included.
      let end = performance.now() + 3 * seconds * 1000;
      while (performance.now() < end) {
        await slice('threads', 8 * threads.threads);
        await slice('full', 5);
        await slice('bare', 5);
      }
      // Then the layers' frames, in an order that turns each round: the first to draw a new video
      // frame pays for turning it into pixels, and each should pay alike.
      phase = 'layers';
      const layered = ['bare', ...Object.keys(inputs)];
      end = performance.now() + layered.length * seconds * 1000;
      for (let round = 0; performance.now() < end; round += 1) {
        for (let k = 0; k < layered.length; k += 1) await slice(layered[(round + k) % layered.length], 5);
      }
      // Kept for the processor-time turns below.
      window.__compositorBench = { draws, finish, screen, start_on_threads, drain };
      const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
      return {
        threadCount: threads.threads,
        ...Object.fromEntries(
          Object.entries(totals).map(([name, total]) => [name, { mean: total.ms / total.frames, median: median(total.slices), turnMedian: median(total.turns) }]),
        ),
      };
    },
    { screenFile, cameraFile, seconds },
  );
  // The page main thread's processor time per frame, each drawing once per newly presented frame
  // of the screen video (as an export draws every frame anew): what a frame costs the page, which
  // the machine's other work changes far less than it changes the frame rates above.
  const perFrame = {};
  for (const name of ['threads', 'full', 'bare']) {
    const before = await page_thread_times();
    const frames = await opened.page.evaluate(
      async ({ name, ms }) => {
        const { draws, finish, screen, start_on_threads, drain } = window.__compositorBench;
        let count = 0;
        const end = performance.now() + ms;
        while (performance.now() < end) {
          await new Promise((presented) => screen.requestVideoFrameCallback(presented));
          if (name === 'threads') {
            await start_on_threads();
          } else {
            draws[name]();
            finish();
          }
          count += 1;
        }
        await drain();
        return count;
      },
      { name, ms: seconds * 1000 },
    );
    const spent = thread_time_spent(before, await page_thread_times());
    const drawing = Object.entries(spent).reduce((sum, [thread, ms]) => (thread.startsWith('DedicatedWorker') ? sum + ms : sum), 0);
    perFrame[name] = { main: (spent.chromium ?? spent.CrRendererMain ?? 0) / frames, drawing: drawing / frames };
  }
  const fps = 1000 / result.threads.mean;
  const single = 1000 / result.full.mean;
  const bare = 1000 / result.bare.mean;
  console.log(`draw_frame, every overlay kind, 1920 × 1080, on ${result.threadCount} drawing threads as the export draws: ${fps.toFixed(1)} fps (${result.threads.mean.toFixed(2)} ms a frame)`);
  console.log(`the same frame on the page's own thread alone: ${single.toFixed(1)} fps (${result.full.mean.toFixed(2)} ms a frame)`);
  console.log(`bare screen frame alone:                       ${bare.toFixed(1)} fps (${result.bare.mean.toFixed(2)} ms a frame)`);
  console.log(`real-time need:                                ${REAL_TIME_FPS} fps`);
  console.log(`ratio to real time: ${(fps / REAL_TIME_FPS).toFixed(2)} (at least ${REQUIRED} wanted); ratio to the bare frame: ${(fps / bare).toFixed(2)}`);
  // The same turns by their medians: what a frame takes while other work on the machine leaves the
  // page its share, beside the means above that count every stall.
  const median = (name) => `${(1000 / result[name].turnMedian).toFixed(1)} fps (${result[name].turnMedian.toFixed(2)} ms)`;
  console.log(`median turn: threads ${median('threads')}, page thread ${median('full')}, bare ${median('bare')}`);
  const cpu = ({ main, drawing }) => `${(main + drawing).toFixed(1)} ms (page main thread ${main.toFixed(1)}, drawing threads ${drawing.toFixed(1)})`;
  console.log('processor time per new video frame:');
  console.log(`  on the threads  ${cpu(perFrame.threads)}`);
  console.log(`  on the page     ${cpu(perFrame.full)}`);
  console.log(`  bare frame      ${cpu(perFrame.bare)}`);
  // Medians of the slices, so that a burst of other work on the machine does not land on one layer.
  const cost = (name, base) => (result[name].median - result[base].median).toFixed(2).padStart(6);
  console.log('what each layer costs (medians of the slices, ms a frame):');
  console.log(`  ${'reframed screen'.padEnd(18)} ${result['screen alone'].median.toFixed(2).padStart(6)} drawn alone (the bare frame drawn 1:1: ${result.bare.median.toFixed(2)})`);
  console.log(`  ${'camera bubble'.padEnd(18)} ${cost('screen and camera', 'screen alone')} over the screen`);
  for (const name of ['text overlay', 'captions', 'click ripples', 'key badge']) console.log(`  ${name.padEnd(18)} ${cost(name, 'empty frame')} over an empty frame`);
  if (fps < REQUIRED * REAL_TIME_FPS) process.exitCode = 1;
} finally {
  // The application's scratch home, and the library in it, go with it.
  await opened?.close();
}
