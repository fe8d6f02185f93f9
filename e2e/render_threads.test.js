import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openMainPage } from './support/main_page.js';

const COMPOSITOR = '/assets/render_compositor.js';

/**
 * In the page: `kit.i420(width, height, seed)` makes a decoded-looking frame (I420, BT.709, limited
 * range) of fine diagonal stripes and coloured blocks, detailed enough that any resampling or
 * conversion that differs shows; `kit.read(image, width, height)` answers the RGBA pixels of a
 * picture drawn 1:1; `kit.opaque(width, height)` is a context set up as the export's.
 */
async function inPage(page, body, argument) {
  return page.evaluate(
    async ({ address, body, argument }) => {
      const compositor = await import(address);
      const canvas2d = (width, height, options) => {
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        return canvas.getContext('2d', options);
      };
      const kit = {
        i420: (width, height, seed) => {
          const luma = width * height;
          const data = new Uint8Array(luma * 1.5);
          for (let y = 0; y < height; y += 1) for (let x = 0; x < width; x += 1) data[y * width + x] = 16 + ((x * 7 + y * 3 + seed * 11) % 220);
          const half = (width / 2) * (height / 2);
          for (let y = 0; y < height / 2; y += 1) {
            for (let x = 0; x < width / 2; x += 1) {
              const block = ((x >> 4) + (y >> 4) + seed) % 3;
              data[luma + y * (width / 2) + x] = [64, 128, 192][block];
              data[luma + half + y * (width / 2) + x] = [192, 96, 128][block];
            }
          }
          const colorSpace = { matrix: 'bt709', primaries: 'bt709', transfer: 'bt709', fullRange: false };
          return new VideoFrame(data, { format: 'I420', codedWidth: width, codedHeight: height, timestamp: 0, colorSpace });
        },
        read: (image, width, height) => {
          const context = canvas2d(width, height, { willReadFrequently: true });
          context.drawImage(image, 0, 0);
          return Array.from(context.getImageData(0, 0, width, height).data);
        },
        opaque: (width, height) => {
          const context = canvas2d(width, height, { alpha: false });
          context.imageSmoothingEnabled = true;
          context.imageSmoothingQuality = 'high';
          return context;
        },
      };
      // eslint-disable-next-line no-new-func
      return new Function('compositor', 'kit', 'argument', `return (${body})(compositor, kit, argument);`)(compositor, kit, argument);
    },
    { address: COMPOSITOR, body: body.toString(), argument },
  );
}

/** The largest difference of any channel between two RGBA arrays, and where it lies. */
function largestDifference(a, b, width) {
  assert.equal(a.length, b.length);
  let largest = 0;
  let at = -1;
  for (let i = 0; i < a.length; i += 1) {
    const difference = Math.abs(a[i] - b[i]);
    if (difference > largest) {
      largest = difference;
      at = i;
    }
  }
  const pixel = Math.floor(at / 4);
  let over = 0;
  for (let i = 0; i < a.length; i += 4) if ([0, 1, 2, 3].some((k) => Math.abs(a[i + k] - b[i + k]) > 1)) over += 1;
  return { largest, x: pixel % width, y: Math.floor(pixel / width), over };
}

describe('frames drawn on drawing threads in Chromium', () => {
  let opened;
  let page;

  before(async () => {
    opened = await openMainPage();
    ({ page } = opened);
  });

  after(async () => {
    await opened?.close();
  });

  it('draws a zoomed decoded frame from only the part it shows, with the pixels of the whole frame drawn', async () => {
    // Zoomed 2× into a cropped screen: only a part of the frame lands on the canvas.
    const { drawn, reference, part } = await inPage(page, (compositor, kit) => {
      const frame = kit.i420(640, 360, 1);
      const input = compositor.prepare_render_input({
        editState: { version: 2, crop: { top: 0.1, right: 0.1, bottom: 0.1, left: 0.1 } },
        durationMs: 10_000,
        separateLayers: false,
        zoomEffects: [{ id: 'z', startMs: 0, endMs: 4000, x: 0.3, y: 0.6, scale: 2 }],
      });
      const context = kit.opaque(480, 270);
      // The screen's draw, as the compositor makes it: the picture it read and the rectangles.
      let call = null;
      const draw_image = context.drawImage.bind(context);
      context.drawImage = (image, ...rectangles) => {
        call ??= { part: { x: image.visibleRect.x, y: image.visibleRect.y, width: image.visibleRect.width, height: image.visibleRect.height }, rectangles, transform: context.getTransform() };
        draw_image(image, ...rectangles);
      };
      compositor.draw_frame(context, input, { width: 480, height: 270, sourceTimeMs: 2000 }, { primary: { image: frame, width: 640, height: 360 } });
      const drawn = kit.read(context.canvas, 480, 270);
      // The same rectangle drawn from the whole frame.
      const whole = kit.opaque(480, 270);
      const [sx, sy, ...rest] = call.rectangles;
      whole.setTransform(call.transform);
      whole.drawImage(frame, sx + call.part.x, sy + call.part.y, ...rest);
      frame.close();
      return { drawn, reference: kit.read(whole.canvas, 480, 270), part: call.part };
    });
    // Zoomed 2×: about a quarter of the frame, and a margin.
    assert.ok(part.width * part.height < 0.3 * 640 * 360, `read from a part: ${JSON.stringify(part)}`);
    assert.ok(part.x % 2 === 0 && part.y % 2 === 0, `on whole chroma samples: ${JSON.stringify(part)}`);
    const { largest, x, y } = largestDifference(drawn, reference, 480);
    assert.ok(largest <= 1, `largest difference ${largest} at (${x}, ${y})`);
  });

  it('gives the frame the page draws itself: zoom, camera bubble, texts, captions, ripples and a key badge', async () => {
    const { onPage, onThreads, threads, width } = await inPage(page, async (compositor, kit) => {
      const width = 640;
      const height = 360;
      const words = 'Every frame drawn on a thread of its own'.split(' ');
      const cues = [{ id: 'c', text: words.join(' '), startMs: 0, endMs: 4000, words: words.map((text, i) => ({ text, startMs: i * 400, endMs: i * 400 + 350 })) }];
      const render = {
        editState: {
          version: 2,
          outputAspect: '16:9',
          crop: { top: 0.05, right: 0.05, bottom: 0.05, left: 0.05 },
          camera: { x: 0.85, y: 0.78, size: 0.3, shape: 'circle', strokeWidth: 6, strokeColor: '#ffffff', mirror: true, visible: true },
          textOverlays: [{ id: 't', startMs: 0, endMs: 4000, text: 'Shipping in five minutes', x: 0.5, y: 0.14, fontSize: 48, color: '#ffffff', background: '#0f172acc', style: { font: 'sans', weight: 700, shadow: true } }],
          interactions: {
            clicksEnabled: true,
            keysEnabled: true,
            clicks: [{ id: 'c', startMs: 1000, endMs: 1900, x: 0.4, y: 0.45, color: '#2563eb', size: 90 }],
            keys: [{ id: 'k', startMs: 0, endMs: 4000, label: '⌘ Shift D', x: 0.5, y: 0.88 }],
          },
        },
        durationMs: 4000,
        separateLayers: true,
        zoomEffects: [{ id: 'z', startMs: 1000, endMs: 3000, x: 0.6, y: 0.4, scale: 1.5 }],
        cursorTrack: [[0, 0.3, 0.3], [4000, 0.7, 0.6]],
        captions: compositor.caption_overlays({ cues, style: { preset: 'pop', position: 'bottom' } }),
      };
      const screen = kit.i420(1280, 720, 2);
      const camera = kit.i420(640, 480, 3);
      const request = { width, height, sourceTimeMs: 1500 };
      const context = kit.opaque(width, height);
      compositor.draw_frame(context, compositor.prepare_render_input(render), request, { screen: { image: screen, width: 1280, height: 720 }, camera: { image: camera, width: 640, height: 480 } });
      const onPage = kit.read(context.canvas, width, height);
      const workers = await compositor.open_frame_workers({ width, height, render, options: {}, threads: 2 });
      try {
        const pictures = { screen: { image: screen.clone(), width: 1280, height: 720 }, camera: { image: camera.clone(), width: 640, height: 480 } };
        const frame = await workers.draw(request, pictures, { timestampUs: 50_000, durationUs: 33_333 });
        const onThreads = kit.read(frame, width, height);
        const timing = [frame.timestamp, frame.duration, frame.displayWidth, frame.displayHeight];
        frame.close();
        return { onPage, onThreads, threads: workers.threads, width, timing };
      } finally {
        workers.close();
        screen.close();
        camera.close();
      }
    });
    assert.equal(threads, 2);
    // An off-screen canvas smooths the edge of a round clip a shade apart from the page's on a few
    // pixels; anything drawn differently (a layer, a time, a zoom, a font) shows on many.
    const { largest, x, y, over } = largestDifference(onThreads, onPage, width);
    assert.ok(largest <= 4 && over <= 16, `largest difference ${largest} at (${x}, ${y}), ${over} pixels differ by more than 1`);
  });

  it('keeps frames in their order across threads, draws a frame without pictures black, and refuses frames once closed', async () => {
    const result = await inPage(page, async (compositor, kit) => {
      const render = { editState: { version: 2 }, durationMs: 4000, separateLayers: false };
      const workers = await compositor.open_frame_workers({ width: 64, height: 36, render, options: {}, threads: 3 });
      // Eight frames of different greys, started together: each answer is its own frame.
      const greys = [20, 50, 80, 110, 140, 170, 200, 230];
      const frames = await Promise.all(
        greys.map((grey, index) => {
          const picture = document.createElement('canvas');
          picture.width = 64;
          picture.height = 36;
          const paint = picture.getContext('2d');
          paint.fillStyle = `rgb(${grey}, ${grey}, ${grey})`;
          paint.fillRect(0, 0, 64, 36);
          const image = new VideoFrame(picture, { timestamp: 0 });
          return workers.draw({ width: 64, height: 36, sourceTimeMs: 0 }, { primary: { image, width: 64, height: 36 } }, { timestampUs: index * 1000, durationUs: 1000 });
        }),
      );
      const answered = frames.map((frame) => ({ grey: kit.read(frame, 64, 36)[4 * (18 * 64 + 32)], timestamp: frame.timestamp }));
      frames.forEach((frame) => frame.close());
      const empty = await workers.draw({ width: 64, height: 36, sourceTimeMs: 0 }, {}, { timestampUs: 0, durationUs: 1000 });
      const black = kit.read(empty, 64, 36).slice(0, 4);
      empty.close();
      workers.close();
      const small = document.createElement('canvas');
      small.width = 8;
      small.height = 8;
      small.getContext('2d').fillRect(0, 0, 8, 8);
      const picture = new VideoFrame(small, { timestamp: 0 });
      const refused = await workers.draw({ width: 64, height: 36, sourceTimeMs: 0 }, { primary: { image: picture, width: 8, height: 8 } }, { timestampUs: 0, durationUs: 1000 }).then(
        () => 'drawn',
        (error) => error.message,
      );
      let handedOver = 'open';
      try {
        picture.clone().close();
      } catch {
        handedOver = 'closed';
      }
      return { answered, black, refused, handedOver };
    });
    assert.deepEqual(
      result.answered.map(({ timestamp }) => timestamp),
      [0, 1000, 2000, 3000, 4000, 5000, 6000, 7000],
    );
    result.answered.forEach(({ grey }, index) => assert.ok(Math.abs(grey - [20, 50, 80, 110, 140, 170, 200, 230][index]) <= 1, `frame ${index}: grey ${grey}`));
    assert.deepEqual(result.black, [0, 0, 0, 255]);
    assert.equal(result.refused, 'A frame could not be drawn.');
    assert.equal(result.handedOver, 'closed', 'a refused frame\'s pictures are closed');
  });
});
