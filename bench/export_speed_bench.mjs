// Export speed in headless Chromium against ffmpeg, in one run on one input: a 1080p, 30 fps,
// 10 s recording with sound and a key frame every 2 s (as recorded) is exported by the export
// pipeline to MP4 and WebM at `high`, and re-encoded by ffmpeg (libx264 veryfast, libvpx-vp9
// realtime) at the same bitrates. Prints each as a multiple of real time, how long each export
// spent preparing, on its frames and finishing, the processor time of the page's busiest threads
// a frame (which a loaded machine's waiting leaves out), and the split of a frame's cost, each
// step measured alone over the same frames: seeking the video element or decoding the recording
// in order (as the export does where the web view can), drawing the compositor frame of a decoded
// frame or of a bitmap made of it first, and encoding.
// Usage: node bench/export_speed_bench.mjs [seconds of the recording, default 10]
import { execFile } from 'node:child_process';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { openMainPage } from '../e2e/support/main_page.js';
import { page_thread_times, thread_time_spent } from './renderer_threads.mjs';

const run = promisify(execFile);
const seconds = Number(process.argv[2] ?? 10);
const FPS = 30;
// The pipeline's bitrates at 1920 × 1080, 30 fps, `high`: H.264 0.2 and VP9 0.17 bits per pixel-frame.
const H264_BITRATE = 12_441_600;
const VP9_BITRATE = 10_575_360;
const SPLIT_FRAMES = 60;

async function timed(work) {
  const started = performance.now();
  await work();
  return performance.now() - started;
}

let opened;
try {
  opened = await openMainPage();
  const folder = join(opened.app.libraryDir, 'export-bench');
  await mkdir(folder, { recursive: true });
  const source = join(folder, 'screen.mp4');
  await run('ffmpeg', [
    '-v', 'error', '-y',
    '-f', 'lavfi', '-i', `testsrc2=size=1920x1080:rate=${FPS}`,
    '-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000',
    '-t', String(seconds), '-c:v', 'libx264', '-preset', 'veryfast', '-g', String(FPS * 2), '-pix_fmt', 'yuv420p',
    '-c:a', 'aac', '-b:a', '160k', source,
  ]);

  // One export in the page, with the processor time each of the page's threads spent on it.
  const exportInPage = async (format) => {
    const before = await page_thread_times();
    const result = await opened.page.evaluate(
      async ({ source, seconds, format }) => {
        const pipeline = await import('/assets/export_pipeline.js');
        const { browserNetwork, create_window_client } = await import('/assets/window_client.js');
        const { bridge } = create_window_client(location.href, browserNetwork());
        const address = bridge.convertFileSrc(source, 'asset');
        const durationMs = seconds * 1000;
        const editState = { version: 2, trim: { startMs: 0, endMs: durationMs }, cuts: [], audio: { muted: false, gain: 1, fadeInMs: 0, fadeOutMs: 0 } };
        const started = performance.now();
        // The first frame's progress ends the preparation (sources, sound, encoders); the last frame's the loop.
        let firstFrame = null;
        let lastFrame = null;
        const onProgress = (record) => {
          if (record.progress >= 1) return;
          firstFrame ??= performance.now();
          lastFrame = performance.now();
        };
        const result = await pipeline.export_edited_video({ primarySrc: address, durationMs, editState, format, quality: 'high', frameRate: 30, onProgress });
        const ended = performance.now();
        return {
          ms: ended - started,
          prepareMs: (firstFrame ?? ended) - started,
          loopMs: (lastFrame ?? ended) - (firstFrame ?? ended),
          finishMs: ended - (lastFrame ?? ended),
          encoder: result.encoder,
          videoCodec: result.videoCodec,
          audioCodec: result.audioCodec,
          size: result.blob.size,
          fallbackReason: result.fallbackReason ?? null,
        };
      },
      { source, seconds, format },
    );
    return { ...result, threads: thread_time_spent(before, await page_thread_times()) };
  };
  const mp4 = await exportInPage('mp4');
  const webm = await exportInPage('webm');

  const browser = await opened.page.evaluate(
    async ({ source, seconds, splitFrames }) => {
      const pipeline = await import('/assets/export_pipeline.js');
      const compositor = await import('/assets/render_compositor.js');
      const { browserNetwork, create_window_client } = await import('/assets/window_client.js');
      const { bridge } = create_window_client(location.href, browserNetwork());
      const address = bridge.convertFileSrc(source, 'asset');
      const durationMs = seconds * 1000;
      const editState = { version: 2, trim: { startMs: 0, endMs: durationMs }, cuts: [], audio: { muted: false, gain: 1, fadeInMs: 0, fadeOutMs: 0 } };
      // The split, each step alone over the same frames: seeking a paused element frame by frame,
      // drawing the compositor frame of a still element, encoding frames of a still canvas.
      const video = document.createElement('video');
      video.muted = true;
      video.preload = 'auto';
      video.src = address;
      Object.assign(video.style, { position: 'fixed', left: '-10px', top: '-10px', width: '2px', height: '2px' });
      document.body.append(video);
      await new Promise((resolve) => video.addEventListener('loadeddata', resolve, { once: true }));
      const seekTo = (time) => new Promise((resolve) => {
        video.addEventListener('seeked', resolve, { once: true });
        video.currentTime = time;
      });
      let started = performance.now();
      for (let i = 0; i < splitFrames; i += 1) await seekTo((i * 1000 + 500) / 30 / 1000);
      const seekMs = (performance.now() - started) / splitFrames;
      // What the export does instead where the web view decodes: the same frames decoded in order.
      const read = pipeline.ranged_reader(address, undefined);
      const feed = await pipeline.open_frame_feed(await pipeline.read_video_track(read), read, undefined);
      const decoded = [];
      started = performance.now();
      for (let i = 0; i < splitFrames; i += 1) decoded.push((await feed.frame_at((i * 1000) / 30 + 0.5)).clone());
      const decodeMs = (performance.now() - started) / splitFrames;
      feed.close();

      const canvas = document.createElement('canvas');
      canvas.width = 1920;
      canvas.height = 1080;
      const context = canvas.getContext('2d', { alpha: false });
      context.imageSmoothingQuality = 'high';
      const input = compositor.prepare_render_input({ editState, durationMs, separateLayers: false, zoomEffects: [], cursorTrack: [], captions: [] });
      const drawEach = (picture) => {
        const begun = performance.now();
        for (let i = 0; i < splitFrames; i += 1) {
          compositor.draw_frame(context, input, { width: 1920, height: 1080, sourceTimeMs: (i * 1000) / 30 }, { primary: { image: picture(i), width: 1920, height: 1080 } });
          // A frame of the canvas is what the encoder takes; making it waits for the drawing.
          new VideoFrame(canvas, { timestamp: i }).close();
        }
        return (performance.now() - begun) / splitFrames;
      };
      // A decoded frame drawn as it is, as the export draws it: its colours are converted in the drawing.
      const drawDecodedMs = drawEach((i) => decoded[i]);
      // Against a bitmap made of it first (the conversion alone) and drawn.
      started = performance.now();
      const bitmaps = [];
      for (const frame of decoded) bitmaps.push(await createImageBitmap(frame));
      const convertMs = (performance.now() - started) / splitFrames;
      const drawMs = drawEach((i) => bitmaps[i]);
      for (const picture of [...decoded, ...bitmaps]) picture.close();

      const chunks = [];
      const encoder = new VideoEncoder({ output: (chunk) => chunks.push(chunk.byteLength), error: () => undefined });
      encoder.configure({ codec: 'avc1.640028', width: 1920, height: 1080, bitrate: 12_441_600, framerate: 30, latencyMode: 'quality', avc: { format: 'avc' } });
      started = performance.now();
      for (let i = 0; i < splitFrames; i += 1) {
        const frame = new VideoFrame(canvas, { timestamp: Math.round((i * 1_000_000) / 30), duration: 33_333 });
        encoder.encode(frame, { keyFrame: i % 60 === 0 });
        frame.close();
        while (encoder.encodeQueueSize > 6) await new Promise((resolve) => setTimeout(resolve, 2));
      }
      await encoder.flush();
      const encodeMs = (performance.now() - started) / splitFrames;
      encoder.close();
      video.remove();
      return { split: { seekMs, decodeMs, drawDecodedMs, convertMs, drawMs, encodeMs } };
    },
    { source, seconds, splitFrames: SPLIT_FRAMES },
  );

  const ffmpegMp4 = await timed(() =>
    run('ffmpeg', ['-v', 'error', '-y', '-i', source, '-c:v', 'libx264', '-preset', 'veryfast', '-b:v', String(H264_BITRATE), '-g', String(FPS * 2), '-c:a', 'aac', '-b:a', '160k', join(folder, 'ffmpeg.mp4')]),
  );
  const ffmpegWebm = await timed(() =>
    run('ffmpeg', ['-v', 'error', '-y', '-i', source, '-c:v', 'libvpx-vp9', '-deadline', 'realtime', '-cpu-used', '8', '-row-mt', '1', '-b:v', String(VP9_BITRATE), '-g', String(FPS * 2), '-c:a', 'libopus', '-b:a', '128k', join(folder, 'ffmpeg.webm')]),
  );

  const realTimeMs = seconds * 1000;
  const times = (ms) => `${(realTimeMs / ms).toFixed(2)}× real time (${(ms / 1000).toFixed(1)} s)`;
  const frames = seconds * FPS;
  const per_frame = (ms) => (ms / frames).toFixed(1);
  const busiest = (threads) =>
    Object.entries(threads)
      .sort((a, b) => b[1] - a[1])
      .slice(0, 4)
      .map(([name, ms]) => `${name} ${per_frame(ms)} ms`)
      .join(', ');
  const line = (name, result) =>
    `${name}: ${times(result.ms)}, ${result.encoder} ${result.videoCodec ?? ''} ${result.audioCodec ?? ''}, ${(result.size / 1e6).toFixed(1)} MB${result.fallbackReason !== null ? `; ${result.fallbackReason}` : ''}\n` +
    `  preparing ${(result.prepareMs / 1000).toFixed(2)} s, frames ${(result.loopMs / 1000).toFixed(2)} s (${(result.loopMs / Math.max(1, frames - 1)).toFixed(1)} ms a frame), finishing ${(result.finishMs / 1000).toFixed(2)} s\n` +
    `  processor time of the page a frame: ${busiest(result.threads)}; all its threads ${per_frame(Object.values(result.threads).reduce((sum, ms) => sum + ms, 0))} ms`;
  console.log(`\n1920×1080, ${FPS} fps, ${seconds} s with sound, key frame every 2 s`);
  console.log(line('export MP4 (Chromium)', mp4));
  console.log(`ffmpeg libx264 veryfast: ${times(ffmpegMp4)}; export / ffmpeg ${(ffmpegMp4 / mp4.ms).toFixed(2)}`);
  console.log(line('export WebM (Chromium)', webm));
  console.log(`ffmpeg libvpx-vp9 realtime: ${times(ffmpegWebm)}; export / ffmpeg ${(ffmpegWebm / webm.ms).toFixed(2)}`);
  const { seekMs, decodeMs, drawDecodedMs, convertMs, drawMs, encodeMs } = browser.split;
  console.log(
    `per frame, each alone over ${SPLIT_FRAMES} frames: seek ${seekMs.toFixed(1)} ms (the element path) or decode in order ${decodeMs.toFixed(1)} ms (the export's path here); ` +
      `draw of the decoded frame ${drawDecodedMs.toFixed(1)} ms (the export's), against its conversion to a bitmap ${convertMs.toFixed(1)} ms and the draw of that ${drawMs.toFixed(1)} ms; ` +
      `encode ${encodeMs.toFixed(1)} ms (real time needs ${(1000 / FPS).toFixed(1)} ms in all)`,
  );
} finally {
  await opened?.close();
}
