import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { openMainPage } from './support/main_page.js';
import { startMediaServer } from './support/media_server.js';
import { assertColour } from './support/pixels.js';

const run = promisify(execFile);
const COMPOSITOR = '/assets/render_compositor.js';
const FRAMES = 30;

async function ffmpeg(...args) {
  await run('ffmpeg', ['-v', 'error', '-y', ...args]);
}

/**
 * Runs `body(compositor, origin, kit)` in the page; `kit.frameWith(state, media, mode, times)`
 * opens the media sources of an edit, draws a 64 × 64 frame at each source time (seeking clips
 * first in an export) and answers the centre pixel of each, then disposes the sources.
 */
async function inPage(page, origin, body, argument = null) {
  return page.evaluate(
    async ({ address, origin, body, argument }) => {
      const compositor = await import(address);
      const kit = {
        overlay: (kind, mediaId, extra = {}) => ({ id: `o-${kind}-${mediaId}`, kind, mediaId, startMs: 0, endMs: 10_000, x: 0.5, y: 0.5, width: 1, height: 1, opacity: 1, ...extra }),
        input: (objects) => compositor.prepare_render_input({ editState: { version: 2, objects }, durationMs: 20_000, separateLayers: false }),
        async frameWith(objects, media, mode, times) {
          const input = kit.input(objects);
          const opened = compositor.open_media_sources(input.state, media, { mode });
          try {
            await opened.loaded;
            const pixels = [];
            for (const [index, time] of times.entries()) {
              const canvas = document.createElement('canvas');
              canvas.width = 64;
              canvas.height = 64;
              const context = canvas.getContext('2d', { willReadFrequently: true });
              if (mode === 'export') await compositor.seek_media_for_export(opened.videos, time);
              else compositor.scrub_media(opened.videos, time);
              if (mode === 'preview') {
                // A clip sent to a new frame: wait until it is sought and shown (the preview
                // itself simply draws again when it is).
                await Promise.all(
                  opened.videos.map((video) =>
                    video.element.seeking
                      ? Promise.all([
                          new Promise((done) => video.element.addEventListener('seeked', done, { once: true })),
                          new Promise((done) => video.element.requestVideoFrameCallback(done)),
                        ])
                      : null,
                  ),
                );
              }
              compositor.draw_frame(context, input, { width: 64, height: 64, sourceTimeMs: time }, { media: opened.sources });
              if (mode === 'export') {
                pixels.push(Array.from(context.getImageData(32, 32, 1, 1).data));
              } else {
                // The preview reads files without CORS, so its canvas cannot be read back: the
                // test reads it from a screenshot instead (within a step of colour conversion).
                // A popover of its own, in the top layer: nothing of the page lies over it.
                const probe = document.createElement('div');
                probe.id = `probe-${index}`;
                probe.popover = 'manual';
                probe.style.cssText = `margin:0;padding:0;border:0;inset:auto;left:${index * 70}px;top:0;width:64px;height:64px`;
                probe.append(canvas);
                document.body.append(probe);
                probe.showPopover();
                pixels.push(probe.id);
              }
            }
            return pixels;
          } finally {
            opened.dispose();
          }
        },
      };
      // eslint-disable-next-line no-new-func
      return new Function('compositor', 'origin', 'kit', 'argument', `return (${body})(compositor, origin, kit, argument);`)(compositor, origin, kit, argument);
    },
    { address: COMPOSITOR, origin, body: body.toString(), argument },
  );
}

/** The centre pixels of the preview's canvases, taken from the screen, and the canvases removed. */
async function probed(page, ids) {
  const pixels = [];
  for (const id of ids) {
    const png = (await page.locator(`#${id}`).screenshot()).toString('base64');
    pixels.push(
      await page.evaluate(async ({ id, png }) => {
        const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        document.getElementById(id).remove();
        return Array.from(context.getImageData(Math.floor(bitmap.width / 2), Math.floor(bitmap.height / 2), 1, 1).data);
      }, { id, png }),
    );
  }
  return pixels;
}

const grey = (pixel, level, tolerance, what) =>
  assert.ok(pixel.slice(0, 3).every((channel) => Math.abs(channel - level) <= tolerance) && pixel[3] === 255, `${what}: got ${pixel}, wanted grey ${level}`);

describe('media overlays in Chromium', () => {
  let opened;
  let page;
  let media;
  let scratch;

  before(async () => {
    scratch = await mkdtemp(join(tmpdir(), 'vantorix-media-'));
    const clip = join(scratch, 'clip.mp4');
    // Frame n is the grey (16 + 6n) in video levels: about 7n in the picture.
    await ffmpeg('-f', 'lavfi', '-i', `color=c=black:s=64x64:r=30:d=1,format=yuv444p,geq=lum='16+6*N':cb=128:cr=128`, '-c:v', 'libx264', '-pix_fmt', 'yuv420p', clip);
    const gif = join(scratch, 'two.gif');
    // Two frames of 100 ms, red then blue, in a palette of exactly those colours (no dithering).
    await ffmpeg(
      '-filter_complex',
      'color=c=red:s=32x32:r=10:d=0.1[a];color=c=blue:s=32x32:r=10:d=0.1[b];[a][b]concat=n=2:v=1,split[s0][s1];[s0]palettegen=reserve_transparent=0[p];[s1][p]paletteuse=dither=none[v]',
      '-map', '[v]', '-c:v', 'gif', '-loop', '0', gif,
    );
    const png = join(scratch, 'green.png');
    await ffmpeg('-f', 'lavfi', '-i', 'color=c=0x00ff00:s=16x16', '-frames:v', '1', png);
    const gifBytes = await readFile(gif);
    media = await startMediaServer({
      '/clip.mp4': { body: await readFile(clip), type: 'video/mp4' },
      '/two.gif': { body: gifBytes, type: 'image/gif' },
      '/cut.gif': { body: gifBytes.subarray(0, Math.floor(gifBytes.length / 2)), type: 'image/gif' },
      '/green.png': { body: await readFile(png), type: 'image/png' },
      '/not-a-video.mp4': { body: Buffer.from('this is not a video'), type: 'video/mp4' },
    });
    opened = await openMainPage();
    ({ page } = opened);
  });

  after(async () => {
    await opened?.close();
    await media?.close();
    await rm(scratch, { recursive: true, force: true });
  });

  it('seeks a clip frame-exactly for an export: every frame drawn at its time shows its own grey', async () => {
    const times = Array.from({ length: FRAMES }, (_, n) => ((n + 0.5) * 1000) / FRAMES);
    const pixels = await inPage(
      page,
      media.origin,
      (_compositor, origin, kit, times) => kit.frameWith([kit.overlay('video', 'clip')], { clip: { original: `${origin}/clip.mp4` } }, 'export', times),
      times,
    );
    pixels.forEach((pixel, n) => grey(pixel, 7 * n, 4, `frame ${n}`));
  });

  it('draws picture, GIF and clip sources in preview and export', async () => {
    for (const mode of ['preview', 'export']) {
      const read = async (result) => (mode === 'export' ? result : probed(page, result));
      const [picture] = await read(await inPage(page, media.origin, new Function('_c', 'origin', 'kit', `return kit.frameWith([kit.overlay('image', 'png')], { png: { original: origin + '/green.png' } }, '${mode}', [500]);`)));
      assertColour(picture, [0, 255, 0, 255], 3, `${mode}: the picture`);
      const gif = await read(await inPage(page, media.origin, new Function('_c', 'origin', 'kit', `return kit.frameWith([kit.overlay('gif', 'gif', { loop: true })], { gif: { original: origin + '/two.gif' } }, '${mode}', [50, 150, 250]);`)));
      [[255, 0, 0, 255], [0, 0, 255, 255], [255, 0, 0, 255]].forEach((colour, index) => assertColour(gif[index], colour, 3, `${mode}: the GIF's frame ${index}, looping`));
      const [clip] = await read(await inPage(page, media.origin, new Function('_c', 'origin', 'kit', `return kit.frameWith([kit.overlay('video', 'clip')], { clip: { original: origin + '/clip.mp4', proxy: origin + '/clip.mp4' } }, '${mode}', [${(20.5 * 1000) / FRAMES}]);`)));
      grey(clip, 140, 4, `${mode}: the clip at frame 20`);
    }
  });

  it('keeps a playing clip in step: 0.6 s behind is seeked, 0.4 s behind is sped up', async () => {
    const result = await inPage(page, media.origin, async (compositor, origin, kit) => {
      const input = kit.input([kit.overlay('video', 'clip', { muted: true })]);
      const opened = compositor.open_media_sources(input.state, { clip: { original: `${origin}/clip.mp4` } }, { mode: 'preview' });
      await opened.loaded;
      const [video] = opened.videos;
      const player = { playing: true, rate: 1, muted: true, volume: 1 };
      const settle = () => (video.element.seeking ? new Promise((done) => video.element.addEventListener('seeked', done, { once: true })) : null);
      video.element.currentTime = 0;
      await settle();
      compositor.sync_media_playback(opened.videos, 600, player);
      const seekedTo = video.element.currentTime;
      const seekedRate = video.element.playbackRate;
      compositor.pause_media(opened.videos);
      await settle();
      video.element.currentTime = 0;
      await settle();
      compositor.sync_media_playback(opened.videos, 400, player);
      const nudged = { time: video.element.currentTime, rate: video.element.playbackRate };
      compositor.pause_media(opened.videos);
      opened.dispose();
      return { seekedTo, seekedRate, nudged, left: document.querySelectorAll('[data-media-overlay-video]').length };
    });
    assert.ok(Math.abs(result.seekedTo - 0.6) < 0.01, `seeked to ${result.seekedTo}`);
    assert.equal(result.seekedRate, 1);
    assert.ok(result.nudged.time < 0.1, `not seeked: ${result.nudged.time}`);
    assert.ok(Math.abs(result.nudged.rate - 1.12) < 1e-9, `sped up: ${result.nudged.rate}`);
    assert.equal(result.left, 0, 'disposing removes the hidden elements');
  });

  it('fails an export on the first overlay that cannot open with its sentence, and reports failures in the preview', async () => {
    const result = await inPage(page, media.origin, async (compositor, origin, kit) => {
      const attempt = async (objects, records, options) => {
        const opened = compositor.open_media_sources(kit.input(objects).state, records, options);
        try {
          await opened.loaded;
          return { ok: true, count: opened.sources.size };
        } catch (error) {
          return { ok: false, message: error.message, name: error.name };
        } finally {
          opened.dispose();
        }
      };
      const failures = [];
      const preview = await attempt(
        [kit.overlay('gif', 'cut'), kit.overlay('image', 'png'), kit.overlay('video', 'bad'), kit.overlay('image', 'gone')],
        { cut: { original: `${origin}/cut.gif` }, png: { original: `${origin}/green.png` }, bad: { original: `${origin}/not-a-video.mp4` } },
        { mode: 'preview', onFailed: (overlay, message) => failures.push([overlay.mediaId, message]) },
      );
      const controller = new AbortController();
      const cancelled = attempt([kit.overlay('video', 'clip')], { clip: { original: `${origin}/clip.mp4` } }, { mode: 'export', signal: controller.signal });
      controller.abort();
      return {
        preview,
        failures,
        missing: await attempt([kit.overlay('image', 'gone')], {}, { mode: 'export' }),
        notFound: await attempt([kit.overlay('gif', 'nope')], { nope: { original: `${origin}/nope.gif` } }, { mode: 'export' }),
        damaged: await attempt([kit.overlay('image', 'png'), kit.overlay('gif', 'cut')], { png: { original: `${origin}/green.png` }, cut: { original: `${origin}/cut.gif` } }, { mode: 'export' }),
        cancelled: await cancelled,
      };
    });
    assert.deepEqual(result.preview, { ok: true, count: 1 }, 'the picture opened beside the failures');
    assert.deepEqual(result.failures.sort(), [
      ['bad', "This clip's format can't be played in this app. Convert it to MP4 (H.264) or WebM and add it again."],
      ['cut', "The GIF's data is damaged."],
    ]);
    const load = (kind) => `A ${kind} overlay could not be loaded. Check that it is still in Media and that storage CORS allows this site, then try again.`;
    assert.deepEqual(result.missing, { ok: false, message: load('picture'), name: 'Error' });
    assert.deepEqual(result.notFound, { ok: false, message: load('GIF'), name: 'Error' });
    assert.deepEqual(result.damaged, { ok: false, message: "The GIF's data is damaged.", name: 'Error' });
    assert.deepEqual(result.cancelled, { ok: false, message: 'Media load canceled', name: 'AbortError' });
  });

  it('decodes GIFs the same through the platform decoder and our own', async () => {
    const result = await inPage(page, media.origin, async (compositor, origin) => {
      const bytes = new Uint8Array(await (await fetch(`${origin}/two.gif`)).arrayBuffer());
      const decoded = await compositor.decode_gif(bytes);
      const damaged = await compositor.decode_gif(bytes.subarray(0, 8)).then(
        () => 'decoded',
        (error) => `${error.name}: ${error.message}`,
      );
      const ours = compositor.decode_gif_bytes(bytes);
      return {
        size: [decoded.width, decoded.height],
        times: decoded.frames.map((frame) => [frame.timestampMs, frame.durationMs]),
        same: decoded.frames.every((frame, index) => frame.pixels.every((value, at) => Math.abs(value - ours.frames[index].pixels[at]) <= 1)),
        first: Array.from(decoded.frames[0].pixels.slice(0, 4)),
        ours: Array.from(ours.frames[0].pixels.slice(0, 4)),
        damaged,
      };
    });
    assert.deepEqual(result.size, [32, 32]);
    assert.deepEqual(result.times, [[0, 100], [100, 100]]);
    assert.equal(result.same, true, 'the same pixels in every frame');
    assert.deepEqual(result.first, result.ours);
    assert.equal(result.damaged, "GifDecodeError: That file isn't a GIF.");
  });
});
