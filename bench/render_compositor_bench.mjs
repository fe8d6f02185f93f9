// The compositor's frame rate in headless Chromium: an export's frame of a playing 1080p30 screen
// video with a camera bubble, reframing along the cursor, click ripples, a key badge, a text
// overlay and captions, each finished as the export does (a VideoFrame of the canvas), against
// the real-time need of 30 fps and against the bare screen frame alone, in the same run.
// Usage: node bench/render_compositor_bench.mjs [seconds per measure, default 4]
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { openMainPage } from '../e2e/support/main_page.js';
import { startMediaServer } from '../e2e/support/media_server.js';

const run = promisify(execFile);
const seconds = Number(process.argv[2] ?? 4);
const REAL_TIME_FPS = 30;
const REQUIRED = 1.5;

const scratch = await mkdtemp(join(tmpdir(), 'vantorix-render-bench-'));
let opened;
let media;
try {
  const screen = join(scratch, 'screen.mp4');
  const camera = join(scratch, 'camera.mp4');
  await run('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'testsrc2=size=1920x1080:rate=30', '-t', '12', '-c:v', 'libx264', '-preset', 'veryfast', '-pix_fmt', 'yuv420p', screen]);
  await run('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'mandelbrot=size=640x480:rate=30', '-t', '12', '-c:v', 'libx264', '-preset', 'veryfast', '-pix_fmt', 'yuv420p', camera]);
  media = await startMediaServer({
    '/screen.mp4': { body: await readFile(screen), type: 'video/mp4' },
    '/camera.mp4': { body: await readFile(camera), type: 'video/mp4' },
  });
  opened = await openMainPage();
  const result = await opened.page.evaluate(
    async ({ origin, seconds }) => {
      const compositor = await import('/assets/render_compositor.js');
      const video = async (path) => {
        const element = document.createElement('video');
        element.crossOrigin = 'anonymous';
        element.muted = true;
        element.loop = true;
        element.playsInline = true;
        element.src = `${origin}${path}`;
        document.body.append(element);
        await element.play();
        return element;
      };
      const screen = await video('/screen.mp4');
      const camera = await video('/camera.mp4');
      const words = 'Here is how the new deploy screen ships a release in five minutes flat'.split(' ');
      const cues = [{ id: 'c1', text: words.join(' '), startMs: 0, endMs: 12_000, words: words.map((text, i) => ({ text, startMs: i * 800, endMs: i * 800 + 700 })) }];
      const cursor = Array.from({ length: 120 }, (_, i) => [i * 100, 0.5 + 0.4 * Math.sin(i / 10), 0.5 + 0.3 * Math.cos(i / 13)]);
      const clicks = Array.from({ length: 12 }, (_, i) => ({ id: `c${i}`, startMs: i * 1000, endMs: i * 1000 + 900, x: 0.3 + 0.04 * i, y: 0.4, color: '#2563eb', size: 90 }));
      const input = compositor.prepare_render_input({
        editState: {
          version: 2,
          outputAspect: '16:9',
          crop: { top: 0.1, right: 0.1, bottom: 0.1, left: 0.1 },
          camera: { x: 0.85, y: 0.8, size: 0.26, shape: 'circle', strokeWidth: 3, strokeColor: '#ffffff', mirror: true, visible: true },
          textOverlays: [{ id: 't', startMs: 0, endMs: 12_000, text: 'Deploying in five minutes', x: 0.5, y: 0.12, fontSize: 48, color: '#ffffff', background: '#0f172acc', style: { font: 'sans', weight: 700, shadow: true } }],
          interactions: { clicksEnabled: true, keysEnabled: true, clicks, keys: [{ id: 'k', startMs: 0, endMs: 12_000, label: '⌘ Shift D', x: 0.5, y: 0.88 }] },
        },
        durationMs: 12_000,
        separateLayers: true,
        zoomEffects: [{ id: 'z', startMs: 2000, endMs: 8000, x: 0.6, y: 0.4, scale: 1.6 }],
        cursorTrack: cursor,
        captions: compositor.caption_overlays({ cues, style: { preset: 'pop', position: 'bottom' } }),
      });
      const canvas = document.createElement('canvas');
      canvas.width = 1920;
      canvas.height = 1080;
      const context = canvas.getContext('2d');
      const sources = {
        screen: { image: screen, width: 1920, height: 1080 },
        camera: { image: camera, width: 640, height: 480 },
      };
      const finish = (index) => new VideoFrame(canvas, { timestamp: index * 33_333 }).close();
      const full = () => compositor.draw_frame(context, input, { width: 1920, height: 1080, sourceTimeMs: (screen.currentTime * 1000) % 12_000 }, sources);
      const bare = () => context.drawImage(screen, 0, 0, 1920, 1080);
      // The two take turns in short slices, so that a machine whose speed drifts during the run
      // slows both alike and their ratio keeps its meaning.
      const totals = { full: { frames: 0, ms: 0 }, bare: { frames: 0, ms: 0 } };
      const slice = (name, draw, count) => {
        const start = performance.now();
        for (let k = 0; k < count; k += 1) {
          draw();
          finish(totals[name].frames + k);
        }
        totals[name].frames += count;
        totals[name].ms += performance.now() - start;
      };
      // Warm-up: fonts, decoders and the canvas's caches.
      for (let k = 0; k < 10; k += 1) {
        full();
        finish(k);
      }
      const end = performance.now() + 2 * seconds * 1000;
      while (performance.now() < end) {
        slice('full', full, 5);
        slice('bare', bare, 5);
      }
      return { full: (totals.full.frames * 1000) / totals.full.ms, bare: (totals.bare.frames * 1000) / totals.bare.ms };
    },
    { origin: media.origin, seconds },
  );
  const fps = result.full;
  console.log(`draw_frame, every overlay kind, 1920 × 1080: ${fps.toFixed(1)} fps`);
  console.log(`bare screen frame alone:                  ${result.bare.toFixed(1)} fps`);
  console.log(`real-time need:                           ${REAL_TIME_FPS} fps`);
  console.log(`ratio to real time: ${(fps / REAL_TIME_FPS).toFixed(2)} (at least ${REQUIRED} wanted); ratio to the bare frame: ${(fps / result.bare).toFixed(2)}`);
  if (fps < REQUIRED * REAL_TIME_FPS) process.exitCode = 1;
} finally {
  await opened?.close();
  await media?.close();
  await rm(scratch, { recursive: true, force: true });
}
