import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { saveCanvasPng } from './support/canvas_artefact.js';
import { openMainPage } from './support/main_page.js';
import { assertColour, pixelsAfter } from './support/pixels.js';

const COMPOSITOR = '/assets/render_compositor.js';
const THEMES = ['classic', 'paper', 'midnight', 'headline', 'editorial', 'console', 'aurora', 'split', 'cinema', 'poster', 'glass', 'pop'];

/**
 * Draws every theme in one form into a 4 × 3 grid of 640 × 360 tiles over a made-up screen
 * picture, and answers the grid as a PNG data address.
 */
async function themeGrid(page, form) {
  return page.evaluate(
    async ({ address, themes, form }) => {
      const compositor = await import(address);
      await document.fonts.ready;
      const still = document.createElement('canvas');
      still.width = 1280;
      still.height = 720;
      const paint = still.getContext('2d');
      const sky = paint.createLinearGradient(0, 0, 1280, 720);
      sky.addColorStop(0, '#dbeafe');
      sky.addColorStop(1, '#f8fafc');
      paint.fillStyle = sky;
      paint.fillRect(0, 0, 1280, 720);
      paint.fillStyle = '#1e293b';
      paint.fillRect(0, 0, 1280, 56);
      paint.fillStyle = '#ffffff';
      paint.fillRect(220, 110, 840, 520);
      paint.fillStyle = '#3b82f6';
      paint.fillRect(260, 150, 360, 28);
      paint.fillStyle = '#cbd5e1';
      for (let row = 0; row < 8; row += 1) paint.fillRect(260, 210 + row * 44, 760 - (row % 3) * 120, 18);
      const grid = document.createElement('canvas');
      grid.width = 2560;
      grid.height = 1080;
      const context = grid.getContext('2d');
      const tile = document.createElement('canvas');
      tile.width = 1280;
      tile.height = 720;
      const tileContext = tile.getContext('2d');
      themes.forEach((theme, index) => {
        tileContext.reset();
        const text = { theme, title: 'Ship your first release in five minutes', subtitle: 'A walkthrough of the deploy screen', accent: '#2563eb' };
        if (form === 'thumbnail') {
          compositor.draw_thumbnail(tileContext, theme, { ...text, frame: { image: still, width: 1280, height: 720 } });
        } else {
          tileContext.drawImage(still, 0, 0);
          compositor.draw_title(tileContext, { ...text, layout: form }, 1280, 720);
        }
        context.drawImage(tile, (index % 4) * 640, Math.floor(index / 4) * 360, 640, 360);
      });
      return grid.toDataURL('image/png');
    },
    { address: COMPOSITOR, themes: THEMES, form },
  );
}

describe('title cards, lower thirds and thumbnails in Chromium', () => {
  let opened;
  let page;

  before(async () => {
    opened = await openMainPage();
    ({ page } = opened);
  });

  after(async () => {
    await opened?.close();
  });

  it('draws the twelve themes in their three forms (saved as artefacts)', async () => {
    for (const form of ['card', 'lower-third', 'thumbnail']) {
      const png = await themeGrid(page, form);
      assert.ok(png.length > 100_000, `the ${form} grid has content`);
      await saveCanvasPng(`titles-${form}`, png);
    }
  });

  it('uses the portrait polygon of split in a tall frame and the landscape one in a wide frame', async () => {
    const draw = (width, height) =>
      pixelsAfter(
        page,
        COMPOSITOR,
        { width, height },
        new Function(
          'compositor',
          'context',
          `compositor.draw_title(context, { theme: 'split', layout: 'card', title: 'Hi', accent: '#ff0000' }, ${width}, ${height});`,
        ),
        [[Math.round(width * 0.9), Math.round(height * 0.1)], [Math.round(width * 0.9), Math.round(height * 0.95)], [Math.round(width * 0.02), Math.round(height * 0.02)]],
      );
    const [tallTop, tallBottom] = await draw(1080, 1920);
    assertColour(tallTop, [0, 0, 0, 71], 2, 'tall frame: the scrim above the polygon');
    assertColour(tallBottom, [255, 0, 0, 255], 0, 'tall frame: the accent polygon below');
    const [wideRight, , wideCorner] = await draw(1920, 1080);
    assertColour(wideRight, [0, 0, 0, 71], 2, 'wide frame: the scrim on the right');
    assertColour(wideCorner, [255, 0, 0, 255], 0, 'wide frame: the accent polygon on the left');
  });

  it('fades a title in and out, slides a lower third in from the left, and draws an empty title as "Untitled video"', async () => {
    const result = await page.evaluate(async (address) => {
      const compositor = await import(address);
      const canvas = document.createElement('canvas');
      canvas.width = 1280;
      canvas.height = 720;
      const context = canvas.getContext('2d', { willReadFrequently: true });
      const overlay = (layout, theme = 'paper') => ({ text: 'Hello', startMs: 1000, endMs: 4000, template: { theme, layout } });
      const alphaAt = (item, time, x, y) => {
        context.clearRect(0, 0, 1280, 720);
        compositor.draw_title_overlay(context, item, 1280, 720, time, '#2563eb');
        return context.getImageData(x, y, 1, 1).data[3];
      };
      const leftEdge = (item, time) => {
        context.clearRect(0, 0, 1280, 720);
        compositor.draw_title_overlay(context, item, 1280, 720, time, '#2563eb');
        const row = context.getImageData(0, 600, 1280, 1).data;
        for (let x = 0; x < 1280; x += 1) if (row[x * 4 + 3] > 0) return x;
        return -1;
      };
      const card = overlay('card');
      const untitled = () => {
        const plain = document.createElement('canvas');
        plain.width = 1280;
        plain.height = 720;
        const paint = plain.getContext('2d', { willReadFrequently: true });
        compositor.draw_title(paint, { theme: 'paper', layout: 'card', title: '   ', accent: '#2563eb' }, 1280, 720);
        const named = document.createElement('canvas');
        named.width = 1280;
        named.height = 720;
        const namedPaint = named.getContext('2d', { willReadFrequently: true });
        compositor.draw_title(namedPaint, { theme: 'paper', layout: 'card', title: 'Untitled video', accent: '#2563eb' }, 1280, 720);
        const a = paint.getImageData(0, 0, 1280, 720).data;
        const b = namedPaint.getImageData(0, 0, 1280, 720).data;
        return a.every((value, index) => value === b[index]);
      };
      return {
        before: alphaAt(card, 999, 640, 360),
        entering: alphaAt(card, 1175, 10, 10),
        shown: alphaAt(card, 2000, 10, 10),
        after: alphaAt(card, 4000, 10, 10),
        slidingEdge: leftEdge(overlay('lower-third', 'classic'), 1001),
        settledEdge: leftEdge(overlay('lower-third', 'classic'), 2000),
        untitled: untitled(),
      };
    }, COMPOSITOR);
    assert.equal(result.before, 0, 'nothing before the title starts');
    assert.ok(Math.abs(result.entering - 255 * (1 - 0.5 ** 3)) <= 2, `half-way through its entry: ${result.entering}`);
    assert.equal(result.shown, 255);
    assert.equal(result.after, 0, 'nothing at its end');
    // Just after its start the lower third is (almost) 28 units to the left of where it settles.
    assert.ok(Math.abs(result.settledEdge - result.slidingEdge - 28) <= 1, `slides in: ${result.slidingEdge} → ${result.settledEdge}`);
    assert.equal(result.untitled, true, 'an empty title is drawn as "Untitled video"');
  });

  it('draws titles over every other overlay in a frame, unless the caller turns them off', async () => {
    const draw = (options) =>
      pixelsAfter(
        page,
        COMPOSITOR,
        { width: 640, height: 360 },
        new Function(
          'compositor',
          'context',
          `const input = compositor.prepare_render_input({
             editState: {
               version: 2,
               textOverlays: [{ id: 't', startMs: 0, endMs: 3000, text: 'Title', x: 0.5, y: 0.5, fontSize: 40, color: '#ffffff', background: 'transparent', template: { theme: 'paper', layout: 'card' } }],
               objects: [{ id: 'r', kind: 'rectangle', startMs: 0, endMs: 3000, x: 0.1, y: 0.1, width: 0.1, height: 0.1, fill: '#00ff00', stroke: 'transparent', strokeWidth: 0, zIndex: 99 }],
             },
             durationMs: 5000,
             separateLayers: false,
           });
           compositor.draw_frame(context, input, { width: 640, height: 360, sourceTimeMs: 1500 }, {}, ${JSON.stringify(options)});`,
        ),
        [[64, 36]],
      );
    const [withTitles] = await draw({});
    assertColour(withTitles, [246, 244, 239, 255], 1, 'the paper card over the rectangle');
    const [withoutTitles] = await draw({ titles: false });
    assertColour(withoutTitles, [0, 255, 0, 255], 0, 'the rectangle with titles off');
  });

  it('encodes a title thumbnail as a 1280 × 720 JPEG, choosing the theme from the title and the still for "auto"', async () => {
    const result = await page.evaluate(async (address) => {
      const compositor = await import(address);
      const still = document.createElement('canvas');
      still.width = 320;
      still.height = 180;
      const paint = still.getContext('2d');
      paint.fillStyle = '#f8fafc';
      paint.fillRect(0, 0, 320, 180);
      const picture = { image: still, width: 320, height: 180 };
      const bright = await compositor.title_thumbnail(picture, { theme: 'auto', title: 'Quick tour' });
      const code = await compositor.title_thumbnail(picture, { theme: 'auto', title: 'npm install in a minute' });
      const named = await compositor.title_thumbnail(null, { theme: 'glass', title: 'No still' });
      const bitmap = await createImageBitmap(bright.jpeg);
      return { themes: [bright.theme, code.theme, named.theme], type: bright.jpeg.type, size: [bitmap.width, bitmap.height] };
    }, COMPOSITOR);
    assert.deepEqual(result.themes, ['pop', 'console', 'glass']);
    assert.equal(result.type, 'image/jpeg');
    assert.deepEqual(result.size, [1280, 720]);
  });
});
