import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { openMainPage } from './support/main_page.js';
import { assertColour, pixelsAfter as pixelsIn } from './support/pixels.js';

const EDIT_MODEL = '/assets/edit_model.js';
const pixelsAfter = (page, size, draw, points) => pixelsIn(page, EDIT_MODEL, size, draw, points);

describe('edit model drawing in Chromium', () => {
  let opened;
  let page;

  before(async () => {
    opened = await openMainPage();
    ({ page } = opened);
  });

  after(async () => {
    await opened?.close();
  });

  it('paints gradient, colour and image frame backgrounds', async () => {
    const [left, middle, right] = await pixelsAfter(
      page,
      { width: 200, height: 100 },
      (edit, context) =>
        edit.paint_frame_background(context, { background: { kind: 'gradient', colors: ['#ff0000', '#0000ff'], angle: 90 }, padding: 0, radius: 0, shadow: 0 }, 200, 100, new Map()),
      [[0, 50], [100, 50], [199, 50]],
    );
    assertColour(left, [255, 0, 0, 255], 4, 'gradient start');
    assertColour(middle, [128, 0, 127, 255], 4, 'gradient middle');
    assertColour(right, [0, 0, 255, 255], 4, 'gradient end');

    const [plain] = await pixelsAfter(
      page,
      { width: 20, height: 20 },
      (edit, context) => edit.paint_frame_background(context, { background: { kind: 'color', color: '#10b981' }, padding: 0, radius: 0, shadow: 0 }, 20, 20, new Map()),
      [[10, 10]],
    );
    assertColour(plain, [16, 185, 129, 255], 0, 'colour');

    // A 100 × 100 picture, green on the left and yellow on the right, covering a 200 × 100 frame:
    // its middle band is stretched over the whole width.
    const [imageLeft, imageRight, missing] = await pixelsAfter(
      page,
      { width: 200, height: 100 },
      async (edit, context) => {
        const picture = document.createElement('canvas');
        picture.width = 100;
        picture.height = 100;
        const paint = picture.getContext('2d');
        paint.fillStyle = '#00ff00';
        paint.fillRect(0, 0, 50, 100);
        paint.fillStyle = '#ffff00';
        paint.fillRect(50, 0, 50, 100);
        const style = (assetId) => ({ background: { kind: 'image', assetId, color: '#0b0b0f' }, padding: 0, radius: 0, shadow: 0 });
        edit.paint_frame_background(context, style('bg'), 200, 100, new Map([['bg', picture]]));
        context.save();
        context.translate(0, 90);
        edit.paint_frame_background(context, style('missing'), 200, 10, new Map());
        context.restore();
      },
      [[20, 40], [180, 40], [100, 95]],
    );
    assertColour(imageLeft, [0, 255, 0, 255], 2, 'image left');
    assertColour(imageRight, [255, 255, 0, 255], 2, 'image right');
    assertColour(missing, [11, 11, 15, 255], 0, 'image not loaded');
  });

  it('draws only the shadow of a framed picture, under its place', async () => {
    const [outside, under, below] = await pixelsAfter(
      page,
      { width: 400, height: 300 },
      (edit, context) => {
        context.fillStyle = '#ffffff';
        context.fillRect(0, 0, 400, 300);
        const rect = { x: 100, y: 75, width: 200, height: 150 };
        edit.draw_frame_shadow(context, rect, 12, edit.frame_shadow(1, 200, 150));
      },
      [[5, 5], [200, 150], [200, 229]],
    );
    assertColour(outside, [255, 255, 255, 255], 0, 'far from the shadow');
    assert.ok(under[0] < 120, `the shadow darkens the place of the picture: ${under}`);
    assert.ok(below[0] < 250 && below[0] > under[0], `the shadow fades out below the picture: ${below}`);
  });

  it('draws built-in stickers in their own colours', async () => {
    const [shaft, tip, beside, empty] = await pixelsAfter(
      page,
      { width: 200, height: 100 },
      (edit, context) => {
        context.translate(100, 50);
        edit.draw_sticker(context, 'arrow', 200, 100, edit.sticker_paint('arrow', { fill: 'transparent', stroke: 'transparent', strokeWidth: 0 }));
      },
      [[20, 50], [190, 50], [150, 5], [20, 10]],
    );
    assertColour(shaft, [250, 204, 21, 255], 1, 'arrow shaft');
    assertColour(tip, [250, 204, 21, 255], 1, 'arrow head');
    assertColour(beside, [0, 0, 0, 0], 0, 'beside the arrow head');
    assertColour(empty, [0, 0, 0, 0], 0, 'above the shaft');

    const [badge, check, corner] = await pixelsAfter(
      page,
      { width: 100, height: 100 },
      (edit, context) => {
        context.translate(50, 50);
        edit.draw_sticker(context, 'badge-check', 100, 100, edit.sticker_paint('badge-check', { fill: 'transparent', stroke: 'transparent', strokeWidth: 0 }));
      },
      [[50, 45], [44, 66], [3, 3]],
    );
    assertColour(badge, [34, 197, 94, 255], 1, 'badge');
    assertColour(check, [255, 255, 255, 255], 1, 'check mark');
    assertColour(corner, [0, 0, 0, 0], 0, 'outside the badge');
  });

  it('captures a thumbnail of a recording at a given time, covering 1280 × 720', async () => {
    const scratch = await mkdtemp(join(tmpdir(), 'vantorix-thumbnail-'));
    try {
      // One second of red, then one of blue.
      const file = join(scratch, 'clip.webm');
      await promisify(execFile)('ffmpeg', [
        '-hide_banner', '-loglevel', 'error', '-filter_complex',
        'color=c=red:s=320x240:d=1:r=10[a];color=c=blue:s=320x240:d=1:r=10[b];[a][b]concat=n=2:v=1[v]',
        '-map', '[v]', '-c:v', 'libvpx-vp9', '-pix_fmt', 'yuv420p', file,
      ]);
      const video = (await readFile(file)).toString('base64');
      const shots = await page.evaluate(
        async ({ model, video }) => {
          const edit = await import(model);
          const bytes = Uint8Array.from(atob(video), (c) => c.charCodeAt(0));
          const address = URL.createObjectURL(new Blob([bytes], { type: 'video/webm' }));
          const read = async (ms) => {
            const jpeg = await edit.capture_frame_at(address, ms);
            const bitmap = await createImageBitmap(jpeg);
            const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
            const context = canvas.getContext('2d');
            context.drawImage(bitmap, 0, 0);
            return { type: jpeg.type, width: bitmap.width, height: bitmap.height, centre: Array.from(context.getImageData(640, 360, 1, 1).data) };
          };
          const failure = await edit.capture_frame_at('/no-such-recording.webm', 0).then(() => 'captured', (error) => error.message);
          return { early: await read(200), late: await read(1500), failure };
        },
        { model: EDIT_MODEL, video },
      );
      assert.deepEqual([shots.early.type, shots.early.width, shots.early.height], ['image/jpeg', 1280, 720]);
      assertColour(shots.early.centre, [254, 0, 0, 255], 12, 'the frame at 200 ms');
      assertColour(shots.late.centre, [0, 0, 254, 255], 12, 'the frame at 1500 ms');
      assert.equal(shots.failure, 'Could not read a frame from this recording');
    } finally {
      await rm(scratch, { recursive: true, force: true });
    }
  });
});
