import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { saveCanvasPng } from './support/canvas_artefact.js';
import { openMainPage } from './support/main_page.js';

const COMPOSITOR = '/assets/render_compositor.js';
const LOOKS = ['highlight', 'pop', 'karaoke', 'bounce', 'boxed', 'minimal'];

/** A made-up screen: a light window with a dark bar and some lines of text, 1280 × 720. */
function fakeScreen() {
  const still = document.createElement('canvas');
  still.width = 1280;
  still.height = 720;
  const paint = still.getContext('2d');
  paint.fillStyle = '#e2e8f0';
  paint.fillRect(0, 0, 1280, 720);
  paint.fillStyle = '#1e293b';
  paint.fillRect(0, 0, 1280, 48);
  paint.fillStyle = '#ffffff';
  paint.fillRect(160, 90, 960, 560);
  paint.fillStyle = '#94a3b8';
  for (let row = 0; row < 9; row += 1) paint.fillRect(200, 130 + row * 52, 860 - (row % 3) * 140, 20);
  return still;
}

describe('animated captions and a frame of every overlay in Chromium', () => {
  let opened;
  let page;

  before(async () => {
    opened = await openMainPage();
    ({ page } = opened);
  });

  after(async () => {
    await opened?.close();
  });

  it('draws the six caption looks mid-word (saved as an artefact)', async () => {
    const png = await page.evaluate(
      async ({ address, looks, screen }) => {
        const compositor = await import(address);
        await document.fonts.ready;
        const still = new Function(`return (${screen})();`)();
        const words = 'Click Deploy to ship your release'.split(' ').map((text, i) => ({ text, startMs: i * 400, endMs: i * 400 + 380 }));
        const grid = document.createElement('canvas');
        grid.width = 1920;
        grid.height = 720;
        const context = grid.getContext('2d');
        const tile = document.createElement('canvas');
        tile.width = 1280;
        tile.height = 720;
        const tileContext = tile.getContext('2d');
        looks.forEach((preset, index) => {
          const captions = compositor.caption_overlays({ cues: [{ id: 'c', text: '', startMs: 0, endMs: 2400, words }], style: { preset, lines: 2, wordsPerLine: 3, shadow: preset === 'minimal' } });
          const input = compositor.prepare_render_input({ editState: { version: 2 }, durationMs: 5000, separateLayers: false, captions });
          tileContext.reset();
          compositor.draw_frame(tileContext, input, { width: 1280, height: 720, sourceTimeMs: 860 }, { primary: { image: still, width: 1280, height: 720 } });
          tileContext.font = '600 36px sans-serif';
          tileContext.fillStyle = '#0f172a';
          tileContext.fillText(preset, 40, 110);
          context.drawImage(tile, (index % 3) * 640, Math.floor(index / 3) * 360, 640, 360);
        });
        return grid.toDataURL('image/png');
      },
      { address: COMPOSITOR, looks: LOOKS, screen: fakeScreen.toString() },
    );
    await saveCanvasPng('captions-six-looks', png);
  });

  it('keeps captions in the safe area, hides words not yet said in pop, and writes dark text on a light pill', async () => {
    const result = await page.evaluate(async (address) => {
      const compositor = await import(address);
      const canvas = document.createElement('canvas');
      const context = canvas.getContext('2d', { willReadFrequently: true });
      const draw = (width, height, style, time, words, aspect) => {
        canvas.width = width;
        canvas.height = height;
        const captions = compositor.caption_overlays({ cues: [{ id: 'c', text: '', startMs: 0, endMs: 3000, words }], style });
        const input = compositor.prepare_render_input({ editState: { version: 2, ...(aspect ? { outputAspect: aspect } : {}) }, durationMs: 5000, separateLayers: false, captions });
        compositor.draw_frame(context, input, { width, height, sourceTimeMs: time }, {});
        return context.getImageData(0, 0, width, height).data;
      };
      // Rows of the middle column in the background colour #0000ff.
      const boxRows = (data, width, height) => {
        const rows = [];
        for (let y = 0; y < height; y += 1) {
          const at = (y * width + Math.floor(width / 2) - 1) * 4;
          if (data[at] === 0 && data[at + 1] === 0 && data[at + 2] === 255) rows.push(y);
        }
        return rows.length === 0 ? null : { top: rows[0], bottom: rows[rows.length - 1] };
      };
      const two = [{ text: 'WWWW', startMs: 0, endMs: 900 }, { text: 'WWWW', startMs: 1000, endMs: 1900 }];
      const box = { backgroundColor: '#0000ff', lines: 1, wordsPerLine: 2 };
      const safe = boxRows(draw(1080, 1920, { ...box }, 500, two, '9:16'), 1080, 1920);
      const unsafe = boxRows(draw(1080, 1920, { ...box, safeArea: false }, 500, two, '9:16'), 1080, 1920);
      // White text pixels in the right half of the frame, where the second word stands.
      const whiteRight = (data, width, height) => {
        let count = 0;
        for (let y = 0; y < height; y += 1) for (let x = width / 2; x < width; x += 1) {
          const at = (y * width + x) * 4;
          if (data[at] > 200 && data[at + 1] > 200 && data[at + 2] > 200) count += 1;
        }
        return count;
      };
      const popStyle = { preset: 'pop', backgroundColor: 'transparent', textColor: '#ffffff', highlightColor: '#ffffff', lines: 1, wordsPerLine: 2, safeArea: false };
      const popBefore = whiteRight(draw(1280, 720, popStyle, 990, two), 1280, 720);
      const popAfter = whiteRight(draw(1280, 720, popStyle, 1090, two), 1280, 720);
      // Boxed, white highlight: the current word sits on a white pill in dark text.
      const boxed = draw(1280, 720, { preset: 'boxed', backgroundColor: 'transparent', textColor: '#00ff00', highlightColor: '#ffffff', lines: 1, wordsPerLine: 1, safeArea: false }, 500, [{ text: 'HHHH', startMs: 0, endMs: 900 }]);
      let white = 0;
      let dark = 0;
      let green = 0;
      for (let at = 0; at < boxed.length; at += 4) {
        if (boxed[at] === 255 && boxed[at + 1] === 255 && boxed[at + 2] === 255) white += 1;
        if (boxed[at] === 15 && boxed[at + 1] === 23 && boxed[at + 2] === 42) dark += 1;
        if (boxed[at] === 0 && boxed[at + 1] === 255 && boxed[at + 2] === 0) green += 1;
      }
      return { safe, unsafe, popBefore, popAfter, white, dark, green };
    }, COMPOSITOR);
    assert.ok(result.safe.bottom < 1920 * 0.78, `above the bottom safe zone: ${JSON.stringify(result.safe)}`);
    const centre = (result.unsafe.top + result.unsafe.bottom) / 2;
    assert.ok(Math.abs(centre - 0.84 * 1920) <= 2, `at 0.84 of the height without the safe area: ${centre}`);
    assert.equal(result.popBefore, 0, 'a pop word not yet said is invisible');
    assert.ok(result.popAfter > 500, `90 ms after its start it shows: ${result.popAfter}`);
    assert.ok(result.white > 2000 && result.dark > 300, `a white pill with dark text: ${result.white} white, ${result.dark} dark`);
    assert.equal(result.green, 0, 'no word in the text colour on the pill');
  });

  it('draws a frame with every overlay kind (saved as an artefact)', async () => {
    const png = await page.evaluate(
      async ({ address, screen }) => {
        const compositor = await import(address);
        await document.fonts.ready;
        const still = new Function(`return (${screen})();`)();
        const face = document.createElement('canvas');
        face.width = 480;
        face.height = 360;
        const paint = face.getContext('2d');
        const skin = paint.createRadialGradient(240, 170, 20, 240, 200, 260);
        skin.addColorStop(0, '#fbbf24');
        skin.addColorStop(1, '#7c2d12');
        paint.fillStyle = skin;
        paint.fillRect(0, 0, 480, 360);
        const logo = document.createElement('canvas');
        logo.width = 200;
        logo.height = 200;
        const logoPaint = logo.getContext('2d');
        logoPaint.fillStyle = '#10b981';
        logoPaint.beginPath();
        logoPaint.arc(100, 100, 96, 0, Math.PI * 2);
        logoPaint.fill();
        logoPaint.fillStyle = '#ffffff';
        logoPaint.font = '700 80px sans-serif';
        logoPaint.textAlign = 'center';
        logoPaint.textBaseline = 'middle';
        logoPaint.fillText('V', 100, 106);
        const words = 'Open the settings and pick a plan'.split(' ').map((text, i) => ({ text, startMs: 1000 + i * 350, endMs: 1000 + i * 350 + 330 }));
        const captions = compositor.caption_overlays({ cues: [{ id: 'c', text: '', startMs: 1000, endMs: 4000, words }], style: { preset: 'highlight', wordsPerLine: 4, lines: 1, fontScale: 0.6 } });
        const object = (id, kind, extra) => ({ id, kind, startMs: 0, endMs: 5000, rotation: 0, opacity: 1, zIndex: 0, fill: '#f59e0b', stroke: '#ffffff', strokeWidth: 4, ...extra });
        const input = compositor.prepare_render_input({
          editState: {
            version: 2,
            camera: { x: 0.88, y: 0.8, size: 0.24, shape: 'circle', strokeWidth: 4, strokeColor: '#ffffff', mirror: false, visible: true },
            frameStyle: { background: { kind: 'gradient', colors: ['#1e40af', '#2563eb', '#06b6d4'], angle: 135 }, padding: 0.06, radius: 18, shadow: 0.6 },
            textOverlays: [
              { id: 'text', startMs: 0, endMs: 5000, text: 'Choosing a plan', x: 0.5, y: 0.25, fontSize: 44, color: '#ffffff', background: '#0f172acc', style: { font: 'sans', weight: 700, shadow: true } },
              { id: 'title', startMs: 0, endMs: 5000, text: 'Maya Chen', x: 0.3, y: 0.84, fontSize: 34, color: '#ffffff', background: 'transparent', template: { theme: 'classic', layout: 'lower-third', subtitle: 'Product designer' } },
            ],
            objects: [
              object('rect', 'rectangle', { x: 0.3, y: 0.34, width: 0.16, height: 0.1, fill: 'transparent', stroke: '#ef4444', strokeWidth: 6 }),
              object('callout', 'callout', { x: 0.74, y: 0.38, width: 0.2, height: 0.1, fill: '#f59e0b', stroke: 'transparent', text: 'Start here', textColor: '#111827', fontSize: 28 }),
              object('ellipse', 'ellipse', { x: 0.52, y: 0.55, width: 0.1, height: 0.12, fill: 'transparent', stroke: '#22c55e', strokeWidth: 6 }),
              object('arrow', 'arrow', { x: 0.4, y: 0.62, width: 0.12, height: 0.06, stroke: '#ef4444', strokeWidth: 8, rotation: -25 }),
              object('sticker', 'sticker', { x: 0.16, y: 0.22, width: 0.1, height: 0.1 * (16 / 9), sticker: 'new', fill: 'transparent', stroke: 'transparent', strokeWidth: 0, rotation: -8 }),
              object('image', 'image', { x: 0.78, y: 0.52, width: 0.07, height: 0.07 * (16 / 9), assetId: 'logo', stroke: 'transparent', strokeWidth: 0 }),
              object('media', 'image', { x: 0.7, y: 0.66, width: 0.16, height: 0.12, mediaId: 'face', cornerRadius: 0.12, shadow: { blur: 24, offsetY: 8, color: '#00000080' }, stroke: '#ffffff', strokeWidth: 3 }),
            ],
            interactions: {
              clicksEnabled: true,
              keysEnabled: true,
              clicks: [{ id: 'click', startMs: 1500, endMs: 2100, x: 0.56, y: 0.42, color: '#2563eb', size: 90 }],
              keys: [{ id: 'key', startMs: 1000, endMs: 3000, label: '⌘ K', x: 0.5, y: 0.12 }],
            },
          },
          durationMs: 5000,
          separateLayers: true,
          captions,
        });
        const canvas = document.createElement('canvas');
        canvas.width = 1920;
        canvas.height = 1080;
        const context = canvas.getContext('2d');
        const faceSource = { width: 480, height: 360, durationMs: null, frameAt: () => face };
        compositor.draw_frame(
          context,
          input,
          { width: 1920, height: 1080, sourceTimeMs: 1700 },
          {
            screen: { image: still, width: 1280, height: 720 },
            camera: { image: face, width: 480, height: 360 },
            graphics: new Map([['logo', logo]]),
            media: new Map([['face', faceSource]]),
          },
        );
        return canvas.toDataURL('image/png');
      },
      { address: COMPOSITOR, screen: fakeScreen.toString() },
    );
    await saveCanvasPng('frame-every-overlay', png);
  });
});
