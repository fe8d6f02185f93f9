import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { stat } from 'node:fs/promises';
import { promisify } from 'node:util';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { writeRecording } from './support/editor_fixture.js';
import { probeFile } from './support/ffprobe.js';
import { closestSourceFrame, framePsnr, regionPsnr } from './support/frame_psnr.js';
import { openMainPage } from './support/main_page.js';

const run = promisify(execFile);
const PIPELINE = '/assets/export_pipeline.js';
const WINDOW_CLIENT = '/assets/window_client.js';
const PROJECT_ID = '6f1d2c3b-aaaa-4bbb-8ccc-000000000024';
// A 6 s recording with 2.0 s to 3.0 s cut: 5 s kept.
const CUT = { id: 'cut-1', startMs: 2000, endMs: 3000 };
const KEPT_MS = 5000;

/** Renders the planted recording in the page and saves it into the project's exports folder. */
function exportInPage(page, dir, { format, fileName, muted = false, encoder = 'auto', cut = CUT, recording = 'screen.mp4', zoomEffects = [] }) {
  return page.evaluate(
    async ({ pipeline, client, projectId, dir, format, fileName, muted, encoder, cut, recording, zoomEffects }) => {
      const { export_edited_video, core_encoding } = await import(pipeline);
      const { browserNetwork, create_window_client } = await import(client);
      const { bridge, desktop_api } = create_window_client(location.href, browserNetwork());
      const editState = {
        version: 2,
        trim: { startMs: 0, endMs: 6000 },
        cuts: cut === null ? [] : [cut],
        audio: { muted, gain: 1, fadeInMs: 0, fadeOutMs: 0 },
      };
      const started = performance.now();
      const result = await export_edited_video({
        primarySrc: bridge.convertFileSrc(`${dir}/${recording}`, 'asset'),
        durationMs: 6000,
        editState,
        zoomEffects,
        format,
        quality: 'high',
        encoder,
        coreEncoding: core_encoding(desktop_api),
      });
      const path = await desktop_api.saveExport(projectId, fileName, result.blob);
      const { blob, ...rest } = result;
      return { ...rest, size: blob.size, path, ms: performance.now() - started };
    },
    { pipeline: PIPELINE, client: WINDOW_CLIENT, projectId: PROJECT_ID, dir, format, fileName, muted, encoder, cut, recording, zoomEffects },
  );
}

function assertSchedule(probe, fps) {
  const expected = Math.round((KEPT_MS * fps) / 1000);
  assert.equal(probe.frames.length, expected, `frames: ${probe.frames.length}, expected ${expected}`);
  const keys = probe.frames.flatMap((frame, index) => (frame.key ? [index] : []));
  // Every two seconds, and where the second kept range begins (2 s into the finished video).
  const interval = Math.round(fps * 2);
  const wanted = [...new Set([...Array.from({ length: Math.ceil(expected / interval) }, (_, i) => i * interval), Math.round(2 * fps)])].sort((a, b) => a - b);
  assert.deepEqual(keys, wanted);
}

describe('export pipeline in Chromium against the headless core', () => {
  let opened;
  let page;
  let dir;

  before(async () => {
    opened = await openMainPage();
    ({ page } = opened);
    ({ dir } = await writeRecording(opened.app.libraryDir, PROJECT_ID, { seconds: 6, size: '1280x720' }));
  });

  after(async () => {
    await opened?.close();
  });

  it('encodes an MP4 with H.264 and Opus on the schedule, saved whole as the Blob', async () => {
    const result = await exportInPage(page, dir, { format: 'mp4', fileName: 'Walkthrough-16x9.mp4' });
    assert.equal(result.encoder, 'webcodecs');
    assert.equal(result.durationMs, KEPT_MS);
    const probe = await probeFile(result.path);
    assert.equal((await stat(result.path)).size, result.size);
    assert.deepEqual(
      probe.streams.map((stream) => [stream.type, stream.codec]),
      [
        ['video', 'h264'],
        ['audio', 'opus'],
      ],
    );
    assert.equal(probe.streams[0].width, 1280);
    assert.ok(Math.abs(probe.durationMs - KEPT_MS) <= 40, `duration ${probe.durationMs}`);
    assertSchedule(probe, result.fps);
    // Each frame shows the recording's picture of its source time: 2.5 s into the export, past
    // the cut of 2–3 s, is the recording's 3.5 s; 1 s in is its 1 s. Neighbouring pictures, and
    // the one the cut leaves out, are the other candidates.
    const screen = join(dir, 'screen.mp4');
    // The recording is 30 fps, as the export of it.
    const at = (seconds) => Math.round(seconds * 30);
    const around = (frame) => [frame - 2, frame - 1, frame, frame + 1, frame + 2];
    assert.equal(result.fps, 30);
    assert.equal(await closestSourceFrame(result.path, at(2.5), screen, [at(2.5), ...around(at(3.5))]), at(3.5));
    assert.equal(await closestSourceFrame(result.path, at(1), screen, around(at(1))), at(1));
  });

  it('encodes a WebM with VP9 and no sound track for a muted edit', async () => {
    const result = await exportInPage(page, dir, { format: 'webm', fileName: 'Walkthrough-16x9.webm', muted: true });
    const probe = await probeFile(result.path);
    assert.deepEqual(probe.streams.map((stream) => [stream.type, stream.codec]), [['video', 'vp9']]);
    assert.equal((await stat(result.path)).size, result.size);
    assert.ok(Math.abs(probe.durationMs - KEPT_MS) <= 40, `duration ${probe.durationMs}`);
    assertSchedule(probe, result.fps);
  });

  it('has the core encode each format from the drawn frames, zoom included, as the desktop app does', async () => {
    // A zoom of 2 on the top-left quarter from 0.5 s to 1.5 s of the finished video: the source's
    // 640 × 360 from (160, 90) fills the frame.
    const zoomEffects = [{ id: 'zoom-1', startMs: 500, endMs: 1500, x: 0.25, y: 0.25, scale: 2 }];
    const rows = [
      ['mp4', [['video', 'h264'], ['audio', 'aac']]],
      ['mov', [['video', 'h264'], ['audio', 'aac']]],
      ['webm', [['video', 'vp9'], ['audio', 'opus']]],
    ];
    const screen = join(dir, 'screen.mp4');
    for (const [format, streams] of rows) {
      const result = await exportInPage(page, dir, { format, fileName: `Core.${format}`, encoder: 'core', zoomEffects });
      assert.equal(result.encoder, 'core', format);
      const probe = await probeFile(result.path);
      assert.deepEqual(probe.streams.map((stream) => [stream.type, stream.codec]), streams, format);
      assert.equal((await stat(result.path)).size, result.size);
      assert.ok(Math.abs(probe.durationMs - KEPT_MS) <= 60, `${format} duration ${probe.durationMs}`);
      assert.equal(probe.frames.length, Math.round((KEPT_MS * result.fps) / 1000), format);
      // Frame 30 (1 s) is zoomed: the crop of the source's frame 30 is its picture, not the whole frame.
      const zoomed = await framePsnr(result.path, 30, screen, 30, 'crop=640:360:160:90,scale=1280:720');
      const whole = await framePsnr(result.path, 30, screen, 30);
      assert.ok(zoomed > 20 && zoomed > whole + 8, `${format}: zoomed ${zoomed} dB, whole ${whole} dB`);
      // Frame 75 (2.5 s, past the cut) shows the source's 3.5 s (frame 105) unzoomed.
      assert.equal(await closestSourceFrame(result.path, 75, screen, [75, 103, 104, 105, 106, 107]), 105, format);
    }
  });

  it('has the core compose frames from the recording it decodes, the same picture as frames drawn on the page', async () => {
    // A framed screen with a shadow zooming in and out, and a text from 3.5 s to 4 s of the
    // recording (2.5 s to 3 s of the export), which the page draws as an overlay for the core.
    const editState = {
      version: 2,
      trim: { startMs: 0, endMs: 6000 },
      cuts: [CUT],
      frameStyle: { background: { kind: 'color', color: '#2b6cb0' }, padding: 0.08, radius: 24, shadow: 0.6 },
      textOverlays: [{ id: 't1', text: 'Step two', startMs: 3500, endMs: 4000, x: 0.5, y: 0.8, fontSize: 42, color: '#ffffff', background: '#111827cc' }],
    };
    const zoomEffects = [{ id: 'zoom-1', startMs: 300, endMs: 1700, x: 0.3, y: 0.3, scale: 1.8 }];
    const exported = await page.evaluate(
      async ({ pipeline, client, projectId, dir, editState, zoomEffects }) => {
        const { export_edited_video, core_encoding } = await import(pipeline);
        const { browserNetwork, create_window_client } = await import(client);
        const { bridge, desktop_api } = create_window_client(location.href, browserNetwork());
        const run = async (fileName, composes) => {
          const core = core_encoding(desktop_api);
          const counts = { composed: 0, drawn: 0, layers: 0, overlays: 0 };
          const counted = {
            ...core,
            frame: (...args) => ((counts.drawn += 1), core.frame(...args)),
            layer: (...args) => ((counts.layers += 1), core.layer(...args)),
            overlay: (...args) => ((counts.overlays += 1), core.overlay(...args)),
            composedFrame: (...args) => ((counts.composed += 1), core.composedFrame(...args)),
            openRecording: composes ? core.openRecording : undefined,
          };
          const result = await export_edited_video({
            primarySrc: bridge.convertFileSrc(`${dir}/screen.mp4`, 'asset'), durationMs: 6000, editState, zoomEffects,
            format: 'mp4', quality: 'high', encoder: 'core', coreEncoding: counted,
          });
          return { counts, fps: result.fps, path: await desktop_api.saveExport(projectId, fileName, result.blob) };
        };
        return { composed: await run('Composed.mp4', true), drawn: await run('Drawn.mp4', false) };
      },
      { pipeline: PIPELINE, client: WINDOW_CLIENT, projectId: PROJECT_ID, dir, editState, zoomEffects },
    );
    const { composed, drawn } = exported;
    const frames = Math.round((KEPT_MS * composed.fps) / 1000);
    assert.equal(drawn.counts.composed, 0);
    assert.equal(drawn.counts.drawn, frames);
    assert.equal(composed.counts.drawn, 0);
    assert.equal(composed.counts.composed, frames);
    // The text is sent as it changes, not for every one of its 15 frames.
    assert.ok(composed.counts.overlays >= 1 && composed.counts.overlays < 15, `${composed.counts.overlays} overlays`);
    // The layer beneath is drawn when it changes, not for every frame: zoomed, the picture hides it.
    assert.ok(composed.counts.layers >= 1 && composed.counts.layers < composed.counts.composed / 10, `${composed.counts.layers} layers`);
    assert.equal((await probeFile(composed.path)).frames.length, frames);
    // Still, zooming in, zoomed, zooming out, past the cut, under the text, after it.
    for (const index of [0, 12, 30, 45, 70, 80, 88, 105, 140]) {
      const score = await framePsnr(composed.path, index, drawn.path, index);
      assert.ok(score > 34, `frame ${index}: ${score} dB between the composed and the drawn export`);
    }
    // Where the text lies (its dark box over the moving test picture), the composed frame shows it as the drawn one does.
    const textRegion = await regionPsnr(composed.path, 80, drawn.path, 80, 'crop=400:120:440:516');
    assert.ok(textRegion > 30, `the text's region: ${textRegion} dB against the drawn frame`);
  });

  it('has the core compose a camera bubble kept apart from the screen, with its shadow, the same picture as one drawn on the page', async () => {
    await run('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'mandelbrot=size=480x360:rate=30', '-t', '6', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', join(dir, 'camera.mp4')]);
    const editState = {
      version: 2,
      trim: { startMs: 0, endMs: 6000 },
      cuts: [CUT],
      frameStyle: { background: { kind: 'color', color: '#1a202c' }, padding: 0.05, radius: 16, shadow: 0.8 },
      camera: { x: 0.8, y: 0.72, size: 0.3, shape: 'circle', strokeWidth: 6, strokeColor: '#ffffff', mirror: true, visible: true },
    };
    const exported = await page.evaluate(
      async ({ pipeline, client, projectId, dir, editState }) => {
        const { export_edited_video, core_encoding } = await import(pipeline);
        const { browserNetwork, create_window_client } = await import(client);
        const { bridge, desktop_api } = create_window_client(location.href, browserNetwork());
        const file = (name) => bridge.convertFileSrc(`${dir}/${name}`, 'asset');
        const run = async (fileName, composes) => {
          const core = core_encoding(desktop_api);
          const counts = { composed: 0, drawn: 0, overlays: 0, shadows: 0 };
          const counted = {
            ...core,
            frame: (...args) => ((counts.drawn += 1), core.frame(...args)),
            overlay: (...args) => (args[3] === 'camera-shadow' ? (counts.shadows += 1) : (counts.overlays += 1), core.overlay(...args)),
            composedFrame: (...args) => ((counts.composed += 1), core.composedFrame(...args)),
            openRecording: composes ? core.openRecording : undefined,
          };
          const result = await export_edited_video({
            primarySrc: file('screen.mp4'), screenSrc: file('screen.mp4'), cameraSrc: file('camera.mp4'), durationMs: 6000, editState,
            format: 'mp4', quality: 'high', encoder: 'core', coreEncoding: counted,
          });
          return { counts, fps: result.fps, path: await desktop_api.saveExport(projectId, fileName, result.blob) };
        };
        return { composed: await run('Camera-composed.mp4', true), drawn: await run('Camera-drawn.mp4', false) };
      },
      { pipeline: PIPELINE, client: WINDOW_CLIENT, projectId: PROJECT_ID, dir, editState },
    );
    const { composed, drawn } = exported;
    const frames = Math.round((KEPT_MS * composed.fps) / 1000);
    assert.deepEqual([composed.counts.composed, composed.counts.drawn, drawn.counts.drawn], [frames, 0, frames]);
    // The bubble's border and the shadow it casts on the framed screen: one of each for the whole export.
    assert.deepEqual([composed.counts.overlays, composed.counts.shadows], [1, 1]);
    // The bubble: 216 px at 720p, centred at (1024, 518).
    const bubble = 'crop=216:216:916:410';
    for (const index of [0, 40, 75, 140]) {
      const whole = await framePsnr(composed.path, index, drawn.path, index);
      const camera = await regionPsnr(composed.path, index, drawn.path, index, bubble);
      // The fractal's fine detail resamples a little apart (27 dB); a bubble missing or mirrored the other way is under 10.
      assert.ok(whole > 34 && camera > 22, `frame ${index}: ${whole} dB whole, ${camera} dB in the bubble`);
    }
  });

  it('draws a GIF frame by frame where the web view cannot record the edit, with the frames and width asked', async () => {
    const saved = await page.evaluate(
      async ({ pipeline, client, projectId, dir, cut }) => {
        const { gif_from_edit } = await import(pipeline);
        const { browserNetwork, create_window_client } = await import(client);
        const { bridge, desktop_api } = create_window_client(location.href, browserNetwork());
        const editState = { version: 2, trim: { startMs: 0, endMs: 6000 }, cuts: [cut], audio: { muted: false, gain: 1, fadeInMs: 0, fadeOutMs: 0 } };
        const gif = await gif_from_edit({ primarySrc: bridge.convertFileSrc(`${dir}/screen.mp4`, 'asset'), durationMs: 6000, editState, resolution: '720p' }, { fps: 10, maxWidth: 480, loop: 'forever', quality: 'best' });
        return { type: gif.type, path: await desktop_api.saveExport(projectId, 'Drawn.gif', gif) };
      },
      { pipeline: PIPELINE, client: WINDOW_CLIENT, projectId: PROJECT_ID, dir, cut: CUT },
    );
    assert.equal(saved.type, 'image/gif');
    const { stdout } = await run('ffprobe', ['-v', 'error', '-count_frames', '-show_entries', 'stream=codec_name,width,height,nb_read_frames', '-of', 'json', saved.path]);
    const [stream] = JSON.parse(stdout).streams;
    assert.deepEqual([stream.codec_name, stream.width, stream.height, Number(stream.nb_read_frames)], ['gif', 480, 270, 50]);
  });

  it('estimates each format within half of the size of the file the desktop app writes', async () => {
    const estimates = await page.evaluate(
      async ({ pipeline, client, dir }) => {
        const { estimate_export_size, estimate_gif_size, file_size } = await import(pipeline);
        const { browserNetwork, create_window_client } = await import(client);
        const { bridge } = create_window_client(location.href, browserNetwork());
        const sourceBytes = await file_size(bridge.convertFileSrc(`${dir}/screen.mp4`, 'asset'));
        const source = { durationMs: 5000, sourceWidth: 1280, sourceHeight: 720, sourceFps: 30, hasAudio: true, sourceBytes, sourceDurationMs: 6000 };
        const settings = { resolution: 'native', frameRate: 'source', quality: 'high', preferHevc: false };
        const formats = { mp4: { id: 'mp4' }, mov: { id: 'mov' }, webm: { id: 'webm' } };
        const video = Object.fromEntries(Object.entries(formats).map(([id, format]) => [id, estimate_export_size(settings, format, source).bytes]));
        return { ...video, gif: estimate_gif_size({ width: 480, height: 270, fps: 15 }, source) };
      },
      { pipeline: PIPELINE, client: WINDOW_CLIENT, dir },
    );
    const written = {};
    for (const format of ['mp4', 'mov', 'webm']) written[format] = (await exportInPage(page, dir, { format, fileName: `Sized.${format}`, encoder: 'core' })).size;
    written.gif = await page.evaluate(
      async ({ pipeline, client, dir, cut }) => {
        const { gif_from_edit } = await import(pipeline);
        const { browserNetwork, create_window_client } = await import(client);
        const { bridge } = create_window_client(location.href, browserNetwork());
        const editState = { version: 2, trim: { startMs: 0, endMs: 6000 }, cuts: [cut], audio: { muted: false, gain: 1, fadeInMs: 0, fadeOutMs: 0 } };
        const gif = await gif_from_edit({ primarySrc: bridge.convertFileSrc(`${dir}/screen.mp4`, 'asset'), durationMs: 6000, editState, resolution: '720p' }, { fps: 15, maxWidth: 480, loop: 'forever', quality: 'best' });
        return gif.size;
      },
      { pipeline: PIPELINE, client: WINDOW_CLIENT, dir, cut: CUT },
    );
    for (const format of ['mp4', 'mov', 'webm', 'gif']) {
      const ratio = estimates[format] / written[format];
      assert.ok(ratio >= 0.5 && ratio <= 1.5, `${format}: estimated ${estimates[format]} bytes for a file of ${written[format]}`);
    }
  });

  it('gives a forced real-time WebM its duration', async () => {
    const result = await exportInPage(page, dir, { format: 'webm', fileName: 'Realtime.webm', encoder: 'mediarecorder' });
    assert.equal(result.encoder, 'mediarecorder');
    const probe = await probeFile(result.path);
    assert.ok(Number.isFinite(probe.durationMs), 'the header carries a duration');
    assert.ok(Math.abs(probe.durationMs - KEPT_MS) <= 400, `duration ${probe.durationMs}`);
  });

  it('grabs still frames of the edit and of the recording alone, and their grey values', async () => {
    const grabbed = await page.evaluate(
      async ({ pipeline, client, dir }) => {
        const { open_frame_grabber } = await import(pipeline);
        const { browserNetwork, create_window_client } = await import(client);
        const { bridge } = create_window_client(location.href, browserNetwork());
        const editState = { version: 2, trim: { startMs: 0, endMs: 6000 }, cuts: [], outputAspect: '9:16' };
        const grabber = await open_frame_grabber({ primarySrc: bridge.convertFileSrc(`${dir}/screen.mp4`, 'asset'), durationMs: 6000, editState, resolution: '720p' });
        try {
          const image = async (blob) => {
            const bitmap = await createImageBitmap(blob);
            return { type: blob.type, width: bitmap.width, height: bitmap.height };
          };
          // Asked at once: they are answered in order, each after its own seek.
          const [edited, raw, jpeg, early, late] = await Promise.all([
            grabber.grab(1000),
            grabber.grab(1000, { raw: true }),
            grabber.grab(99_000, { type: 'image/jpeg' }),
            grabber.luma(500),
            grabber.luma(4500, { width: 8, height: 4 }),
          ]);
          return { size: [grabber.width, grabber.height], edited: await image(edited.blob), raw: await image(raw.blob), jpeg: await image(jpeg.blob), early, late };
        } finally {
          grabber.dispose();
        }
      },
      { pipeline: PIPELINE, client: WINDOW_CLIENT, dir },
    );
    assert.deepEqual(grabbed.size, [720, 1280]);
    assert.deepEqual(grabbed.edited, { type: 'image/png', width: 720, height: 1280 });
    assert.deepEqual(grabbed.raw, { type: 'image/png', width: 1280, height: 720 });
    assert.deepEqual(grabbed.jpeg, { type: 'image/jpeg', width: 720, height: 1280 });
    assert.equal(grabbed.early.length, 32 * 18);
    assert.equal(grabbed.late.length, 8 * 4);
    assert.ok(grabbed.early.every((value) => Number.isInteger(value) && value >= 0 && value <= 255));
    // The test picture moves: frames 4 s apart differ.
    assert.ok(new Set(grabbed.early).size > 4, 'a picture, not a flat frame');
  });

  it('draws the media overlays whose files the media library gives, pictures and clips', async () => {
    await run('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'color=c=0xff0000:s=320x180', '-frames:v', '1', join(dir, 'red.png')]);
    await run('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'color=c=0x00ff00:s=320x180:r=30', '-t', '3', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', join(dir, 'green.mp4')]);
    const overlay = (id, kind, x, mediaId) => ({
      id, kind, mediaId, name: id, startMs: 0, endMs: 6000, x, y: 0.5, width: 0.3, height: 0.3,
      rotation: 0, opacity: 1, zIndex: 1, fill: 'transparent', stroke: 'transparent', strokeWidth: 0,
    });
    const objects = [overlay('image-picture', 'image', 0.25, 'm-red'), overlay('video-clip', 'video', 0.75, 'm-green')];
    const exported = await page.evaluate(
      async ({ pipeline, client, projectId, dir, objects }) => {
        const { export_edited_video } = await import(pipeline);
        const { browserNetwork, create_window_client } = await import(client);
        const { bridge, desktop_api } = create_window_client(location.href, browserNetwork());
        const file = (name) => bridge.convertFileSrc(`${dir}/${name}`, 'asset');
        const request = { primarySrc: file('screen.mp4'), durationMs: 6000, editState: { version: 2, trim: { startMs: 0, endMs: 1000 }, cuts: [], objects }, format: 'mp4', quality: 'high', encoder: 'webcodecs' };
        const media = { 'm-red': { original: file('red.png') }, 'm-green': { original: file('green.mp4') } };
        const withMedia = await export_edited_video({ ...request, graphicUrls: media });
        const without = await export_edited_video(request);
        const missing = await export_edited_video({ ...request, graphicUrls: { 'm-red': media['m-red'] } }).then(() => null, (error) => error.message);
        return {
          withMedia: await desktop_api.saveExport(projectId, 'Media.mp4', withMedia.blob),
          without: await desktop_api.saveExport(projectId, 'No-media.mp4', without.blob),
          missing,
        };
      },
      { pipeline: PIPELINE, client: WINDOW_CLIENT, projectId: PROJECT_ID, dir, objects },
    );
    // The middle frame, 16 × 9 pixels: the overlays sit at a quarter and three quarters across.
    const pixels = async (path) => (await run('ffmpeg', ['-v', 'error', '-ss', '0.5', '-i', path, '-frames:v', '1', '-vf', 'scale=16:9', '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'], { encoding: 'buffer' })).stdout;
    const at = (frame, x) => Array.from(frame.subarray((4 * 16 + x) * 3, (4 * 16 + x) * 3 + 3));
    const near = (rgb, wanted) => rgb.every((value, index) => Math.abs(value - wanted[index]) <= 40);
    const drawn = await pixels(exported.withMedia);
    assert.ok(near(at(drawn, 4), [255, 0, 0]), `picture: ${at(drawn, 4)}`);
    assert.ok(near(at(drawn, 12), [0, 255, 0]), `clip: ${at(drawn, 12)}`);
    const plain = await pixels(exported.without);
    assert.ok(!near(at(plain, 4), [255, 0, 0]) && !near(at(plain, 12), [0, 255, 0]), 'without the files no overlay is drawn');
    assert.equal(exported.missing, 'A video overlay could not be loaded. Check that it is still in Media and that storage CORS allows this site, then try again.');
  });

  it('refuses an edit that keeps less than 0.1 s, and a recording that does not load, leaving no file', async () => {
    await assert.rejects(exportInPage(page, dir, { format: 'mp4', fileName: 'short.mp4', cut: { id: 'c', startMs: 0, endMs: 5920 } }), /The cuts remove the entire recording\. Keep at least 0\.1 seconds to export\./);
    await assert.rejects(exportInPage(page, dir, { format: 'mp4', fileName: 'gone.mp4', recording: 'gone.mp4' }), /A video source could not be loaded( \(media error \d\))?\. Check the R2 CORS configuration for this domain\./);
    await assert.rejects(stat(join(dir, 'exports', 'gone.mp4')), { code: 'ENOENT' });
    await assert.rejects(stat(join(dir, 'exports', 'short.mp4')), { code: 'ENOENT' });
  });
});
