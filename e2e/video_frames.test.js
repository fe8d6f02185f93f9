import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { openMainPage } from './support/main_page.js';

const run = promisify(execFile);
const PIPELINE = '/assets/export_pipeline.js';
const FPS = 30;
// Frame n is the grey 16 + 3n in video levels: about 3.5n in the picture.
const greyOf = (frame) => Math.round(((3 * frame) * 255) / 219);

/**
 * Serves the clip in the way of a slow or broken storage: `throttled` trickles every answer in
 * small pieces, `stalled` sends the start of the file and then nothing more, `broken` sends the
 * start and then drops the connection, `garbage` answers bytes that are no video.
 */
async function startSlowServer(clip) {
  const sockets = new Set();
  const server = createServer((request, response) => {
    const [, mode] = new URL(request.url, 'http://127.0.0.1').pathname.split('/');
    response.setHeader('Access-Control-Allow-Origin', '*');
    response.setHeader('Accept-Ranges', 'bytes');
    const body = mode === 'garbage' ? Buffer.from('this is not a video at all') : clip;
    const range = /^bytes=(\d*)-(\d*)$/.exec(request.headers.range ?? '');
    const start = range === null || range[1] === '' ? 0 : Number(range[1]);
    const end = range === null || range[2] === '' ? body.length - 1 : Math.min(Number(range[2]), body.length - 1);
    response.writeHead(range === null ? 200 : 206, {
      'Content-Type': 'video/mp4',
      'Content-Length': end - start + 1,
      ...(range !== null ? { 'Content-Range': `bytes ${start}-${end}/${body.length}` } : {}),
    });
    const part = body.subarray(start, end + 1);
    const cut = Math.floor(body.length * 0.3);
    if (mode === 'stalled' || mode === 'broken') {
      // Only what lies before the cut ever arrives.
      if (start < cut) response.write(part.subarray(0, cut - start));
      if (mode === 'broken') setTimeout(() => request.socket.destroy(), 50);
      return;
    }
    if (mode !== 'throttled') return void response.end(part);
    let at = 0;
    const trickle = () => {
      if (response.destroyed) return;
      if (at >= part.length) return void response.end();
      response.write(part.subarray(at, at + 1024));
      at += 1024;
      setTimeout(trickle, 25);
    };
    trickle();
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.once('close', () => sockets.delete(socket));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => {
      for (const socket of sockets) socket.destroy();
      return new Promise((done) => server.close(done));
    },
  };
}

/**
 * In the page: a fresh element on `address`, then for each time the frame waited for and its
 * centre grey read twice, drawn from the element and from a VideoFrame made of it. Answers the
 * greys read before the first failure, and that failure's sentence.
 */
async function framesInPage(page, address, times, timeoutMs) {
  return page.evaluate(
    async ({ pipeline, address, times, timeoutMs }) => {
      const { show_frame_at, video_frame_of } = await import(pipeline);
      const video = document.createElement('video');
      video.muted = true;
      video.preload = 'auto';
      video.crossOrigin = 'anonymous';
      video.src = address;
      document.body.append(video);
      const wait = {
        timeout_ms: timeoutMs,
        timed_out: (awaited) => new Error(`Timed out waiting for ${awaited}`),
        failed: () => new Error('The video could not be read'),
        aborted: () => new Error('Canceled'),
      };
      const canvas = document.createElement('canvas');
      canvas.width = 64;
      canvas.height = 64;
      const context = canvas.getContext('2d', { willReadFrequently: true });
      const centre = (image) => {
        context.clearRect(0, 0, 64, 64);
        context.drawImage(image, 0, 0, 64, 64);
        const [r, g, b, a] = context.getImageData(32, 32, 1, 1).data;
        return { grey: Math.round((r + g + b) / 3), opaque: a === 255 };
      };
      const read = [];
      try {
        for (const time of times) {
          await show_frame_at(video, time, wait);
          const drawn = centre(video);
          const frame = await video_frame_of(video, { timestamp: Math.round(time * 1e6) }, wait);
          try {
            read.push({ time, drawn, framed: centre(frame) });
          } finally {
            frame.close();
          }
        }
        return { read, error: null };
      } catch (error) {
        return { read, error: error.message };
      } finally {
        video.removeAttribute('src');
        video.load();
        video.remove();
      }
    },
    { pipeline: PIPELINE, address, times, timeoutMs },
  );
}

describe('waiting for a video frame before drawing it', () => {
  let opened;
  let page;
  let slow;
  let scratch;

  before(async () => {
    scratch = await mkdtemp(join(tmpdir(), 'vantorix-frames-'));
    const clip = join(scratch, 'clip.mp4');
    await run('ffmpeg', [
      '-v', 'error', '-y', '-f', 'lavfi', '-i', `color=c=black:s=64x64:r=${FPS}:d=2,format=yuv444p,geq=lum='16+3*N':cb=128:cr=128`,
      '-c:v', 'libx264', '-g', '15', '-pix_fmt', 'yuv420p', '-movflags', '+faststart', clip,
    ]);
    slow = await startSlowServer(await readFile(clip));
    opened = await openMainPage();
    ({ page } = opened);
  });

  after(async () => {
    await opened?.close();
    await slow?.close();
    await rm(scratch, { recursive: true, force: true });
  });

  it('draws each frame only once it is there, from a storage that trickles the file', async () => {
    // Asked before the element knows anything of its file, then back and forth through it.
    const times = [0.6, 1.75, 0.2, 1.2, 1.9].map((seconds) => seconds + 0.5 / FPS);
    const result = await framesInPage(page, `${slow.origin}/throttled/clip.mp4`, times, 30_000);
    assert.equal(result.error, null);
    for (const { time, drawn, framed } of result.read) {
      const expected = greyOf(Math.floor(time * FPS));
      for (const [how, pixel] of [['drawn', drawn], ['as a VideoFrame', framed]]) {
        assert.ok(pixel.opaque && Math.abs(pixel.grey - expected) <= 4, `${how} at ${time.toFixed(3)} s: grey ${pixel.grey}, wanted ${expected}`);
      }
    }
  });

  it('stops a seek past the end on the last frame', async () => {
    const result = await framesInPage(page, `${slow.origin}/whole/clip.mp4`, [1.0, 7.5], 10_000);
    assert.equal(result.error, null);
    const last = result.read[1];
    assert.ok(Math.abs(last.drawn.grey - greyOf(2 * FPS - 1)) <= 4, `the last frame: grey ${last.drawn.grey}`);
  });

  it('gives the sentence, and draws nothing, where the frame never comes', async () => {
    const cases = [
      // The start arrives, the rest never does: the frame far in is never there.
      { mode: 'stalled', times: [1.8], sentences: [/^Timed out waiting for (seeked|the video frame)$/] },
      // The connection drops half-way: an error of the element, or nothing more arriving.
      { mode: 'broken', times: [1.8], sentences: [/^The video could not be read$/, /^Timed out waiting for (seeked|the video frame)$/] },
      // Bytes that are no video: the element's error.
      { mode: 'garbage', times: [0.5], sentences: [/^The video could not be read$/] },
    ];
    for (const { mode, times, sentences } of cases) {
      const result = await framesInPage(page, `${slow.origin}/${mode}/clip.mp4`, times, 3_000);
      assert.equal(result.read.length, 0, `${mode}: nothing drawn`);
      assert.ok(sentences.some((sentence) => sentence.test(result.error ?? '')), `${mode}: ${result.error}`);
    }
  });
});
