import { describe, it } from 'node:test';
import { mainPageOfSuite } from './support/main_page.js';
import { assertColour } from './support/pixels.js';
import { RENDERER } from './support/screenshot_editor_page.js';

/**
 * Renders `fields` of a document over a picture that `paint(context)` draws in the page, as the
 * editor's file export does, and answers the decoded pixels at `points`.
 */
function renderedPixels(page, { width, height, paint, fields, format = 'png', points }) {
  return page.evaluate(
    async ({ renderer, width, height, paint, fields, format, points }) => {
      const module = await import(renderer);
      const picture = new OffscreenCanvas(width, height);
      // eslint-disable-next-line no-new-func
      new Function('context', `(${paint})(context)`)(picture.getContext('2d'));
      const document = { ...module.new_screenshot_document(width, height), ...fields };
      const file = await module.render_screenshot_file(picture, document, { format });
      const bitmap = await createImageBitmap(file.blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return points.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data));
    },
    { renderer: RENDERER, width, height, paint: paint.toString(), fields, format, points },
  );
}

const white = (context) => {
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, context.canvas.width, context.canvas.height);
};
// Four bands of 10 pixels: red 200, green 100, blue 40, grey 10 (as RGB values 0–255).
const BANDS = [
  [200, 0, 0],
  [0, 100, 0],
  [0, 0, 40],
  [10, 10, 10],
];
const bands = (context) => {
  const colours = [[200, 0, 0], [0, 100, 0], [0, 0, 40], [10, 10, 10]];
  colours.forEach(([r, g, b], index) => {
    context.fillStyle = `rgb(${r}, ${g}, ${b})`;
    context.fillRect(index * 10, 0, 10, 20);
  });
};
const average = (...colours) => colours[0].map((_, channel) => Math.round(colours.reduce((sum, colour) => sum + colour[channel], 0) / colours.length));
const redact = (id, x, width) => ({ id, kind: 'redact', rect: { x, y: 0, width, height: 20 }, mode: 'pixelate', strength: 20 });

describe('the screenshot renderer in Chromium', () => {
  const main = mainPageOfSuite();

  it('fills a filled rectangle inside its outline', async () => {
    const [inside, outside] = await renderedPixels(main.page, {
      width: 100,
      height: 100,
      paint: white,
      fields: { annotations: [{ id: 'r', kind: 'rect', rect: { x: 10, y: 10, width: 50, height: 50 }, color: '#0a84ff', stroke: 4, fill: true }] },
      points: [[35, 35], [90, 90]],
    });
    assertColour(inside, [10, 132, 255, 255], 1, 'inside the rectangle');
    assertColour(outside, [255, 255, 255, 255], 1, 'outside it');
  });

  it('pixelates blocks to their averages, and an overlap twice, the second time over the first', async () => {
    const [first, second, overlap] = await renderedPixels(main.page, {
      width: 40,
      height: 20,
      paint: bands,
      fields: { annotations: [redact('a', 0, 40), redact('b', 10, 20)] },
      points: [[5, 5], [35, 5], [15, 5]],
    });
    const left = average(BANDS[0], BANDS[1]);
    const right = average(BANDS[2], BANDS[3]);
    assertColour(first, [...left, 255], 1, 'the first block: the average of red and green');
    assertColour(second, [...right, 255], 1, 'the second block: the average of blue and grey');
    assertColour(overlap, [...average(left, right), 255], 1, 'the overlap: the average of the two first results');
  });

  it('dims a highlighter stroke under a spotlight’s dimmed area but not an arrow drawn there', async () => {
    const [highlighted, arrow, lit] = await renderedPixels(main.page, {
      width: 200,
      height: 100,
      paint: white,
      fields: {
        spotlightDim: 0.5,
        annotations: [
          { id: 's', kind: 'spotlight', rect: { x: 0, y: 0, width: 50, height: 100 }, shape: 'rect' },
          { id: 'h', kind: 'highlight', points: [{ x: 60, y: 60 }, { x: 190, y: 60 }], color: '#ffe14d', stroke: 20 },
          { id: 'a', kind: 'arrow', from: { x: 60, y: 20 }, to: { x: 190, y: 20 }, color: '#ff2d55', stroke: 10 },
        ],
      },
      points: [[100, 60], [100, 20], [25, 50]],
    });
    // Yellow multiplied over white at 0.55, then half of it dimmed away.
    assertColour(highlighted, [128, 119, 79, 255], 4, 'the highlighter in the dimmed area');
    assertColour(arrow, [255, 45, 85, 255], 3, 'the arrow in the dimmed area');
    assertColour(lit, [255, 255, 255, 255], 1, 'inside the spotlight');
  });

  it('shows transparency white in a JPEG', async () => {
    const [pixel] = await renderedPixels(main.page, {
      width: 32,
      height: 32,
      paint: () => undefined,
      fields: {},
      format: 'jpeg',
      points: [[16, 16]],
    });
    assertColour(pixel, [255, 255, 255, 255], 3, 'a transparent picture as JPEG');
  });
});
