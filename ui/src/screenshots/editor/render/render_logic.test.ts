import { describe, expect, it } from 'vitest';
import { set_crop } from '../model/document_operations';
import type { ScreenshotBackground, ScreenshotDocument } from '../model/document_types';
import { new_screenshot_document } from '../model/screenshot_document';
import { DEFAULT_BACKGROUND } from '../model/vocabulary';
import { background_layout } from './background_layout';
import { contrast_color } from './contrast_color';
import { analyze_pixels } from './edge_analysis';
import { blur_pixels, pixelate_pixels } from './redaction_filters';

/** RGBA pixels whose four channels all hold the given value, row by row. */
function grey(values: readonly number[]): Uint8ClampedArray {
  return new Uint8ClampedArray(values.flatMap((value) => [value, value, value, value]));
}

function channel(data: Uint8ClampedArray): number[] {
  return Array.from({ length: data.length / 4 }, (_, index) => data[index * 4]!);
}

describe('redaction filters', () => {
  it.each([
    // A column left alone at the edge would show the picture through: it joins the last block.
    ['blocks of 2, the odd last column joining its block', [10, 20, 30, 40, 51, 60], 3, 2, 2, [35, 35, 35, 35, 35, 35]],
    ['blocks of 2 along a row of five', [10, 20, 30, 40, 50], 5, 1, 2, [15, 15, 40, 40, 40]],
    ['blocks of 2 down a column of three', [0, 10, 50], 1, 3, 2, [20, 20, 20]],
    ['a strength rounded to 3 covering it all', [0, 10, 20, 30, 40, 50], 3, 2, 2.6, [25, 25, 25, 25, 25, 25]],
    ['a strength below 1 leaves every pixel as it is', [1, 2, 3, 4], 2, 2, 0.2, [1, 2, 3, 4]],
  ])('pixelates with %s', (_name, values, width, height, strength, expected) => {
    const data = grey(values);
    pixelate_pixels(data, width, height, strength);
    expect(channel(data)).toEqual(expected);
  });

  it('pixelates every channel alike, alpha included', () => {
    const data = new Uint8ClampedArray([255, 0, 0, 255, 0, 0, 255, 0]);
    pixelate_pixels(data, 2, 1, 2);
    expect([...data]).toEqual([128, 0, 128, 128, 128, 0, 128, 128]);
  });

  it.each([
    // Cells of 2: 0 and 100; blurred twice along the row: 44.4 and 55.6; enlarged bilinearly.
    ['a row of two cells', [0, 0, 100, 100], 4, 1, 4, [44, 47, 53, 56]],
    // One cell: every pixel takes the average.
    ['a single cell', [0, 10, 20, 31], 2, 2, 2, [15, 15, 15, 15]],
    // Strength 9 rounds to cells of 5 (round(9 / 2) = 5 with halves up): still one cell here.
    ['a strength past the region', [0, 50, 100], 3, 1, 9, [50, 50, 50]],
  ])('blurs %s', (_name, values, width, height, strength, expected) => {
    const data = grey(values);
    blur_pixels(data, width, height, strength);
    expect(channel(data)).toEqual(expected);
  });
});

describe('contrast_color', () => {
  it.each([
    ['#ffffff', '#111111'],
    ['#fff', '#111111'],
    ['#ffcc00', '#111111'],
    ['#ffe14d', '#111111'],
    ['#ff2d55', '#ffffff'],
    ['#34c759', '#ffffff'],
    ['#0A84FF', '#ffffff'],
    ['#111111', '#ffffff'],
  ])('%s reads with %s', (color, expected) => {
    expect(contrast_color(color)).toBe(expected);
  });
});

describe('analyze_pixels', () => {
  function image(width: number, height: number, paint: (x: number, y: number) => readonly [number, number, number]) {
    const data = new Uint8ClampedArray(width * height * 4);
    for (let y = 0; y < height; y += 1) {
      for (let x = 0; x < width; x += 1) data.set([...paint(x, y), 255], (y * width + x) * 4);
    }
    return data;
  }

  it('finds the border colour and the box of what differs from it', () => {
    const data = image(6, 5, (x, y) => (x >= 1 && x <= 2 && y === 3 ? [200, 0, 0] : [250, 250, 250]));
    expect(analyze_pixels(data, 6, 5)).toEqual({ edgeColor: '#fafafa', content: { x: 1, y: 3, width: 2, height: 1 }, width: 6, height: 5 });
  });

  it('takes the average of the winning bucket and ignores differences of 28 or less', () => {
    // Border of 240 and 250 (one bucket, 15/16 of 240 → top bits 15 both), a speck 28 away in total.
    const data = image(4, 3, (x, y) => (x === 1 && y === 1 ? [250, 240, 252] : x % 2 === 0 ? [240, 240, 240] : [250, 250, 250]));
    const analysis = analyze_pixels(data, 4, 3);
    expect(analysis.edgeColor).toBe('#f5f5f5');
    expect(analysis.content).toBeNull();
  });

  it('gives a tie to the bucket that reached the count first', () => {
    // Visited in order: top row black, white; bottom row white (white reaches 2 first), black.
    const data = image(2, 2, (x, y) => ((x + y) % 2 === 0 ? [0, 0, 0] : [255, 255, 255]));
    expect(analyze_pixels(data, 2, 2).edgeColor).toBe('#ffffff');
  });
});

describe('background_layout', () => {
  const framed = (width: number, height: number, background: Partial<ScreenshotBackground>): ScreenshotDocument => ({
    ...new_screenshot_document(width, height),
    background: { ...DEFAULT_BACKGROUND, shadow: 0, ...background },
  });

  it('frames a square picture to 16:9 around its card', () => {
    const layout = background_layout(framed(1000, 1000, { padding: 0.12, aspect: '16:9' }), null);
    expect(layout).toMatchObject({ width: 2204, height: 1240, card: { x: 602, y: 120, width: 1000, height: 1000 }, image: { x: 602, y: 120 } });
    expect(layout.insetColor).toBeNull();
    expect(layout.shadow).toBeNull();
  });

  it('is the picture alone without a background, at the output size', () => {
    const document = { ...set_crop(new_screenshot_document(800, 600), { x: 0, y: 0, width: 400, height: 300 }), resize: { width: 200, height: 150 } };
    expect(background_layout(document, null)).toEqual({
      width: 200,
      height: 150,
      card: { x: 0, y: 0, width: 200, height: 150 },
      image: { x: 0, y: 0, width: 200, height: 150 },
      radius: 0,
      shadow: null,
      insetColor: null,
    });
  });

  it('widens a tall image to 4:3 and scales the corner radius with the picture', () => {
    const layout = background_layout(framed(2160, 1000, { padding: 0, radius: 20, aspect: '4:3' }), null);
    expect(layout.width).toBe(2160);
    expect(layout.height).toBe(1620);
    // 20 × max(0.5, 1000 / 1080)
    expect(layout.radius).toBeCloseTo(18.5185, 3);
    expect(background_layout(framed(400, 300, { padding: 0, radius: 80 }), null).radius).toBe(40);
    expect(background_layout(framed(9000, 9000, { padding: 0, radius: 80 }), null).radius).toBe(240);
  });

  it('paints an inset band in the edge colour, white without an analysis', () => {
    const analysis = { edgeColor: '#123456', content: null, width: 100, height: 100 };
    const inset = background_layout(framed(100, 100, { padding: 0, inset: 0.1 }), analysis);
    expect(inset.card).toEqual({ x: 0, y: 0, width: 120, height: 120 });
    expect(inset.image).toEqual({ x: 10, y: 10, width: 100, height: 100 });
    expect(inset.insetColor).toBe('#123456');
    expect(background_layout(framed(100, 100, { padding: 0, inset: 0.1 }), null).insetColor).toBe('#ffffff');
  });

  it.each([
    ['a centred logo adds nothing', { x: 40, y: 40, width: 20, height: 20 }, { width: 100, height: 100, image: { x: 0, y: 0 } }, null],
    ['a logo at the left gets room on the left', { x: 10, y: 40, width: 20, height: 20 }, { width: 160, height: 100, image: { x: 60, y: 0 } }, '#ffffff'],
    ['a logo at the bottom gets room below', { x: 40, y: 70, width: 20, height: 20 }, { width: 100, height: 160, image: { x: 0, y: 0 } }, '#ffffff'],
  ])('auto-balances: %s', (_name, content, expected, inset) => {
    const analysis = { edgeColor: '#ffffff', content, width: 50, height: 50 };
    // The analysed copy is half the picture's size: the box doubles.
    const layout = background_layout(framed(100, 100, { padding: 0, autoBalance: true }), {
      ...analysis,
      content: { x: content.x / 2, y: content.y / 2, width: content.width / 2, height: content.height / 2 },
    });
    expect(layout).toMatchObject(expected);
    expect(layout.insetColor).toBe(inset);
  });

  it('balances only the part of the content inside the crop', () => {
    const document = set_crop(framed(200, 100, { padding: 0, autoBalance: true }), { x: 100, y: 0, width: 100, height: 100 });
    // The content sits across the crop's left edge: inside the crop it runs from 100 to 120.
    const layout = background_layout({ ...document, background: framed(1, 1, { padding: 0, autoBalance: true }).background }, {
      edgeColor: '#000000', content: { x: 80, y: 0, width: 40, height: 100 }, width: 200, height: 100,
    });
    expect(layout.card.width).toBe(100 + 80);
    expect(layout.image.x).toBe(80);
  });
});
