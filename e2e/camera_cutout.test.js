import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { saveCanvasPng } from './support/canvas_artefact.js';
import { writeRecording } from './support/editor_fixture.js';
import { openMainPage } from './support/main_page.js';
import { paintPerson } from './support/person_picture.js';

const run = promisify(execFile);
const CAMERA_LAYOUT = '/assets/camera_layout.js';
const MODEL = '/models/selfie_segmenter_landscape.tflite';


/**
 * In the page: loads the cut-out renderer through the camera module, draws the person's cut-out
 * over a magenta backdrop and answers whether a renderer came, the drawn pixels at `points`, the
 * picture as a PNG address and the warnings the page logged.
 */
function cutOut(page, points) {
  return page.evaluate(
    async ({ module: address, paint, points }) => {
      const warnings = [];
      const warn = console.warn;
      console.warn = (...args) => {
        warnings.push(args.map(String).join(' '));
        warn(...args);
      };
      try {
        const camera = await import(address);
        const renderer = await camera.get_cutout_renderer();
        if (renderer === null) return { renderer: false, warnings };
        const picture = document.createElement('canvas');
        picture.width = 640;
        picture.height = 480;
        // eslint-disable-next-line no-new-func
        new Function('context', `(${paint})(context)`)(picture.getContext('2d'));
        const out = document.createElement('canvas');
        out.width = 640;
        out.height = 480;
        const context = out.getContext('2d');
        context.fillStyle = '#ff00ff';
        context.fillRect(0, 0, 640, 480);
        const whole = { x: 0, y: 0, width: 640, height: 480 };
        const drawn = camera.draw_cutout(renderer, context, picture, whole, whole, { alpha: 1, mirror: false });
        const pixels = points.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data));
        return { renderer: true, drawn, pixels, png: out.toDataURL('image/png'), picture: picture.toDataURL('image/png'), warnings };
      } finally {
        console.warn = warn;
      }
    },
    { module: CAMERA_LAYOUT, paint: paintPerson.toString(), points },
  );
}

const MAGENTA = [255, 0, 255, 255];
const FACE = [320, 215];
const SHIRT = [320, 430];
const WALL = [[40, 40], [600, 60], [60, 300], [590, 300]];

describe('the camera cut-out in Chromium, from the asset table alone', () => {
  let opened;
  const requests = [];
  const blocked = [];

  before(async () => {
    opened = await openMainPage();
    opened.page.on('request', (request) => requests.push(request.url()));
    // Every request to another host is refused: the cut-out must not need one.
    await opened.page.route((url) => url.hostname !== '127.0.0.1', (route) => {
      blocked.push(route.request().url());
      return route.abort();
    });
  });

  after(async () => {
    await opened?.close();
  });

  it('keeps the person and drops the wall behind them', async () => {
    const result = await cutOut(opened.page, [FACE, SHIRT, ...WALL]);
    assert.equal(result.renderer, true, `no renderer: ${result.warnings.join('; ')}`);
    assert.equal(result.drawn, true);
    await saveCanvasPng('camera-cutout-picture', result.picture);
    await saveCanvasPng('camera-cutout', result.png);
    const [face, shirt, ...wall] = result.pixels;
    for (const pixel of [face, shirt]) assert.notDeepEqual(pixel, MAGENTA, `the person is dropped at ${pixel}`);
    for (const pixel of wall) assert.deepEqual(pixel, MAGENTA);
    // The runtime and the model came from the application itself; nothing of them was asked elsewhere.
    assert.deepEqual(blocked.filter((url) => /mediapipe|tflite|wasm|vision|model/i.test(url)), []);
    assert.ok(requests.some((url) => url.endsWith(MODEL)));
    assert.ok(requests.some((url) => url.endsWith('/vendor/mediapipe/wasm/vision_wasm_internal.wasm')));
  });
});

/**
 * In the page: one 1280 × 720 frame per camera view drawn by the compositor from a screen picture
 * (a blue field with a white panel) and the person as the camera, with the cut-out renderer, and
 * the colours at `points` of each frame with its PNG address.
 */
function framePerView(page, views, points) {
  return page.evaluate(
    async ({ paint, views, points }) => {
      const compositor = await import('/assets/render_compositor.js');
      const cutout = await compositor.get_cutout_renderer();
      const screen = document.createElement('canvas');
      screen.width = 1920;
      screen.height = 1080;
      const s = screen.getContext('2d');
      s.fillStyle = '#1e5bd8';
      s.fillRect(0, 0, 1920, 1080);
      s.fillStyle = '#ffffff';
      s.fillRect(200, 150, 1520, 780);
      const person = document.createElement('canvas');
      person.width = 640;
      person.height = 480;
      new Function('context', `(${paint})(context)`)(person.getContext('2d'));
      const camera = { x: 0.8, y: 0.75, size: 0.3, shape: 'circle', strokeWidth: 3, strokeColor: '#ffffff', mirror: false, visible: true };
      const out = [];
      for (const view of views) {
        const layoutSegments = view === 'both' ? [] : [{ id: view, startMs: 0, endMs: 10_000, view }];
        const input = compositor.prepare_render_input({ editState: { version: 2, camera, layoutSegments }, durationMs: 10_000, separateLayers: true, zoomEffects: [], cursorTrack: [] });
        const canvas = document.createElement('canvas');
        canvas.width = 1280;
        canvas.height = 720;
        const context = canvas.getContext('2d');
        const sources = { screen: { image: screen, width: 1920, height: 1080 }, camera: { image: person, width: 640, height: 480 }, cutout };
        compositor.draw_frame(context, input, { width: 1280, height: 720, sourceTimeMs: 1000 }, sources);
        out.push({ view, pixels: points.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3))), png: canvas.toDataURL('image/png') });
      }
      return out;
    },
    { paint: paintPerson.toString(), views, points },
  );
}

describe('camera views drawn by the compositor in Chromium', () => {
  let opened;

  before(async () => {
    opened = await openMainPage();
  });

  after(async () => {
    await opened?.close();
  });

  it('lays the camera out in each view, the cut-out without its wall', async () => {
    // The centre of the frame, a corner of the screen's blue margin, the bubble's place, and in the
    // cut-out (617.6 to 1280 across, 223.2 down to the bottom) the wall above the person's shoulder and their face.
    const points = [[640, 360], [40, 40], [1100, 600], [680, 285], [949, 445]];
    const frames = await framePerView(opened.page, ['both', 'cutout', 'camera', 'split', 'screen'], points);
    for (const frame of frames) await saveCanvasPng(`camera-view-${frame.view}`, frame.png);
    const at = Object.fromEntries(frames.map((frame) => [frame.view, frame.pixels]));
    const near = (pixel, colour) => pixel.every((value, i) => Math.abs(value - colour[i]) <= 12);
    const BLUE = [30, 91, 216];
    const WHITE = [255, 255, 255];
    // The screen fills the frame behind a bubble; screen only shows no camera there either.
    assert.ok(near(at.both[0], WHITE) && near(at.both[1], BLUE), JSON.stringify(at.both));
    assert.ok(near(at.screen[2], WHITE), JSON.stringify(at.screen));
    assert.ok(!near(at.both[2], WHITE), 'no camera bubble in the bottom-right corner');
    // The full-frame camera hides the screen.
    assert.ok(!near(at.camera[0], WHITE) && !near(at.camera[1], BLUE), JSON.stringify(at.camera));
    // Split: the frame's corner is the black backdrop, outside both panes.
    assert.ok(near(at.split[1], [0, 0, 0]), JSON.stringify(at.split));
    // The cut-out leaves the screen showing where its wall was, and the face over it.
    assert.ok(near(at.cutout[1], BLUE) && near(at.cutout[3], WHITE), JSON.stringify(at.cutout));
    assert.ok(!near(at.cutout[4], WHITE) && !near(at.cutout[4], BLUE), JSON.stringify(at.cutout));
  });
});

/** In the page: the colours at `points` of the export's frame at 1 s of a layered recording laid out by `layoutSegments`. */
function exportedFrame(page, dir, layoutSegments, points) {
  return page.evaluate(
    async ({ dir, layoutSegments, points }) => {
      const { open_frame_grabber } = await import('/assets/export_pipeline.js');
      const { browserNetwork, create_window_client } = await import('/assets/window_client.js');
      const { bridge } = create_window_client(location.href, browserNetwork());
      const camera = { x: 0.8, y: 0.75, size: 0.3, shape: 'circle', strokeWidth: 3, strokeColor: '#ffffff', mirror: false, visible: true };
      const editState = { version: 2, trim: { startMs: 0, endMs: 2000 }, cuts: [], camera, layoutSegments };
      const screen = bridge.convertFileSrc(`${dir}/screen.mp4`, 'asset');
      const grabber = await open_frame_grabber({ primarySrc: screen, screenSrc: screen, cameraSrc: bridge.convertFileSrc(`${dir}/camera.mp4`, 'asset'), durationMs: 2000, editState });
      try {
        const { blob } = await grabber.grab(1000);
        const bitmap = await createImageBitmap(blob);
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return { size: [bitmap.width, bitmap.height], pixels: points.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3))) };
      } finally {
        grabber.dispose();
      }
    },
    { dir, layoutSegments, points },
  );
}

describe('an exported frame with the camera cut out', () => {
  let opened;
  let dir;

  before(async () => {
    opened = await openMainPage();
    ({ dir } = await writeRecording(opened.app.libraryDir, '6f1d2c3b-aaaa-4bbb-8ccc-000000000029', { seconds: 2, size: '1280x720' }));
    // The camera: the drawn person for two seconds.
    const png = await opened.page.evaluate((paint) => {
      const canvas = document.createElement('canvas');
      canvas.width = 640;
      canvas.height = 480;
      new Function('context', `(${paint})(context)`)(canvas.getContext('2d'));
      return canvas.toDataURL('image/png');
    }, paintPerson.toString());
    const still = await saveCanvasPng('camera-cutout-export-camera', png);
    await run('ffmpeg', ['-v', 'error', '-y', '-loop', '1', '-i', still, '-t', '2', '-r', '30', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', '-g', '30', join(dir, 'camera.mp4')]);
  });

  after(async () => {
    await opened?.close();
  });

  it('shows the screen where the wall behind the person was, and the person over it', async () => {
    // In a 1280 × 720 frame the cut-out stands from 617.6 across and 223.2 down: the wall above the
    // person's shoulder, then their face; neither lies in the plain bubble at (1024, 540).
    const points = [[680, 285], [949, 445]];
    const plain = await exportedFrame(opened.page, dir, [], points);
    const cut = await exportedFrame(opened.page, dir, [{ id: 'c', startMs: 0, endMs: 2000, view: 'cutout' }], points);
    assert.deepEqual(cut.size, [1280, 720]);
    const close = (a, b) => a.every((value, i) => Math.abs(value - b[i]) <= 16);
    assert.ok(close(cut.pixels[0], plain.pixels[0]), `the wall shows at ${cut.pixels[0]}, the screen is ${plain.pixels[0]}`);
    assert.ok(!close(cut.pixels[1], plain.pixels[1]), `no face at ${cut.pixels[1]}`);
  });
});

describe('the camera cut-out with a broken model', () => {
  let opened;

  before(async () => {
    opened = await openMainPage();
    await opened.page.route(`**${MODEL}`, (route) => route.fulfill({ status: 200, contentType: 'application/octet-stream', body: Buffer.from('not a model') }));
  });

  after(async () => {
    await opened?.close();
  });

  it('gives no renderer, with the warning, and tries again on the next request', async () => {
    const first = await cutOut(opened.page, []);
    assert.equal(first.renderer, false);
    assert.ok(first.warnings.some((line) => line.startsWith('Camera cutout is unavailable; showing Camera overlay instead.')), first.warnings.join('; '));
    await opened.page.unroute(`**${MODEL}`);
    const second = await cutOut(opened.page, [FACE, WALL[0]]);
    assert.equal(second.renderer, true);
  });
});

