import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { mainPageOfSuite } from './support/main_page.js';
import { shoot } from './support/screenshots.js';

const GUIDE = '/assets/guide_document.js';
const RENDERER = '/assets/screenshot_renderer.js';

// A frame of 800 × 600: blue, with black and white 1 px stripes where the redaction goes.
const MARKS = [
  { kind: 'rect', x: 0.05, y: 0.05, width: 0.2, height: 0.2, color: '#ff0000' },
  { kind: 'ellipse', x: 0.3, y: 0.05, width: 0.2, height: 0.2, color: '#00ff00' },
  { kind: 'redact', x: 0.625, y: 50 / 600, width: 0.125, height: 100 / 600 },
  { kind: 'spotlight', x: 0.05, y: 0.5, width: 0.2, height: 0.2 },
  { kind: 'arrow', x: 0.3, y: 0.6, x2: 0.5, y2: 0.6, color: '#ffff00' },
  { kind: 'text', x: 0.6, y: 0.6, text: 'Here' },
  { kind: 'badge', x: 0.8, y: 0.3, color: '#ff00ff' },
];

describe('guide images in Chromium', () => {
  const main = mainPageOfSuite();

  it('draws all seven kinds of frame mark onto a copy of the frame, the original kept as its source', async () => {
    const result = await main.page.evaluate(
      async ({ guide, renderer, marks }) => {
        const { frame_step_image } = await import(guide);
        const { open_picture, render_screenshot_file, normalize_screenshot_document } = await import(renderer);
        const canvas = new OffscreenCanvas(800, 600);
        const context = canvas.getContext('2d');
        context.fillStyle = '#3060c0';
        context.fillRect(0, 0, 800, 600);
        for (let x = 500; x < 600; x += 1) {
          context.fillStyle = x % 2 === 0 ? '#000000' : '#ffffff';
          context.fillRect(x, 50, 1, 100);
        }
        const frame = await canvas.convertToBlob({ type: 'image/png' });
        const stored = new Map();
        const services = {
          upload: async (blob) => {
            const assetId = `frame-${stored.size + 1}-abcdef`;
            stored.set(assetId, blob);
            return { assetId };
          },
          render: async (blob, document) => {
            const picture = await open_picture(blob);
            return render_screenshot_file(picture, normalize_screenshot_document(document, picture));
          },
        };
        const { image, uploaded } = await frame_step_image({ blob: frame, width: 800, height: 600 }, services, { click: { x: 0.5, y: 0.5 }, marks });
        const bitmap = await createImageBitmap(stored.get(image.assetId));
        const read = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        read.drawImage(bitmap, 0, 0);
        const at = (x, y) => Array.from(read.getImageData(x, y, 1, 1).data).slice(0, 3);
        const box = read.getImageData(480, 350, 140, 60).data;
        let bright = 0;
        for (let i = 0; i < box.length; i += 4) if (box[i] > 200 && box[i + 1] > 200 && box[i + 2] > 200) bright += 1;
        const reader = new FileReader();
        const dataUrl = await new Promise((resolve) => {
          reader.onload = () => resolve(reader.result);
          reader.readAsDataURL(stored.get(image.assetId));
        });
        return {
          image: { ...image, annotations: image.annotations.annotations.map((a) => a.kind) },
          uploaded: uploaded.map((u) => u.assetId),
          pixels: {
            rectBorder: at(41, 90),
            rectInside: at(120, 90),
            ellipseEdge: at(240, 90),
            ellipseInside: at(320, 90),
            redactLeft: at(510, 100),
            redactRight: at(511, 100),
            spotlightInside: at(120, 360),
            outside: at(760, 560),
            arrow: at(320, 360),
            badge: at(630, 180),
          },
          bright,
          dataUrl,
        };
      },
      { guide: GUIDE, renderer: RENDERER, marks: MARKS },
    );
    assert.deepEqual(result.uploaded, ['frame-1-abcdef', 'frame-2-abcdef']);
    assert.equal(result.image.assetId, 'frame-2-abcdef');
    assert.equal(result.image.sourceAssetId, 'frame-1-abcdef');
    assert.deepEqual([result.image.width, result.image.height, result.image.viewMode], [800, 600, 'auto']);
    assert.deepEqual(result.image.click, { x: 400, y: 300 });
    assert.deepEqual(result.image.annotations, ['redact', 'rect', 'ellipse', 'spotlight', 'arrow', 'text', 'step']);

    const { pixels } = result;
    const dominant = ([r, g, b], channels) => {
      const strong = [r, g, b].filter((_, i) => channels.includes(i));
      const weak = [r, g, b].filter((_, i) => !channels.includes(i));
      return Math.min(...strong) > Math.max(...weak) + 50;
    };
    assert.ok(dominant(pixels.rectBorder, [0]), `rect outline red: ${pixels.rectBorder}`);
    assert.deepEqual(pixels.rectInside, pixels.outside, 'the rect is not filled');
    assert.ok(dominant(pixels.ellipseEdge, [1]), `ellipse outline green: ${pixels.ellipseEdge}`);
    assert.deepEqual(pixels.ellipseInside, pixels.outside, 'the ellipse is not filled');
    assert.deepEqual(pixels.redactLeft, pixels.redactRight, 'the stripes are pixelated into blocks');
    assert.deepEqual(pixels.spotlightInside, [48, 96, 192], 'the spotlight shows the frame as it was');
    assert.deepEqual(pixels.outside, [19, 38, 77], 'outside the spotlight the frame is dimmed by 0.6');
    assert.ok(dominant(pixels.arrow, [0, 1]), `arrow yellow: ${pixels.arrow}`);
    assert.ok(dominant(pixels.badge, [0, 2]), `badge magenta: ${pixels.badge}`);
    assert.ok(result.bright > 20, 'the text label is drawn');

    await main.page.setViewportSize({ width: 800, height: 600 });
    await main.page.setContent(`<body style="margin:0"><img src="${result.dataUrl}"></body>`);
    await shoot(main.page, 'guide-frame-marks');
  });

  it('refuses an image file of another type or over 25 MB, and measures a PNG it takes', async () => {
    await main.page.goto(main.app.mainUrl);
    const answers = await main.page.evaluate(async (guide) => {
      const { check_guide_image_file } = await import(guide);
      const services = { upload: async () => ({ assetId: 'added-1' }), render: async () => null };
      const outcome = (file) => check_guide_image_file(file, services).then((image) => image, (error) => error.message);
      const canvas = new OffscreenCanvas(320, 200);
      canvas.getContext('2d').fillRect(0, 0, 320, 200);
      const png = await canvas.convertToBlob({ type: 'image/png' });
      const big = new Blob([png, new Uint8Array(30 * 1024 * 1024)], { type: 'image/png' });
      const gif = new Blob([new Uint8Array([0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 1, 0, 1, 0, 0, 0, 0, 0x3b])], { type: 'image/gif' });
      const broken = new Blob([new Uint8Array([0x89, 0x50, 0x4e, 0x47, 1, 2, 3])], { type: 'image/png; charset=binary' });
      return { big: await outcome(big), gif: await outcome(gif), png: await outcome(png), broken: await outcome(broken) };
    }, GUIDE);
    assert.equal(answers.big, 'Images can be up to 25 MB.');
    assert.equal(answers.gif, 'Choose a PNG, JPEG, or WebP image.');
    assert.deepEqual(answers.png, { assetId: 'added-1', width: 320, height: 200, viewMode: 'full' });
    assert.equal(answers.broken, 'That image could not be opened');
  });
});
