import { describe, expect, it } from 'vitest';
import { auto_view_rect, highlight_shape } from './step_view';

describe('the shown part of a step image and its highlight', () => {
  it.each([
    ['a 1000 px image always in full', 1000, 600, { x: 400, y: 300, width: 100, height: 40 }, { x: 0, y: 0, width: 1000, height: 600 }],
    ['a 2000 px image with a small target: a 1000 px crop on it', 2000, 1200, { x: 950, y: 580, width: 100, height: 40 }, { x: 500, y: 300, width: 1000, height: 600 }],
    ['a crop moved inside the image', 2000, 1200, { x: 0, y: 0, width: 100, height: 40 }, { x: 0, y: 0, width: 1000, height: 600 }],
    ['no target: the whole image', 2000, 1200, null, { x: 0, y: 0, width: 2000, height: 1200 }],
    ['a target too wide for the crop: the whole image', 2000, 1200, { x: 0, y: 0, width: 1900, height: 40 }, { x: 0, y: 0, width: 2000, height: 1200 }],
  ])('%s', (_what, width, height, target, view) => {
    expect(auto_view_rect(width, height, target)).toEqual(view);
  });

  it('draws a wide target as a rectangle, a compact one as an ellipse, else a circle at the click', () => {
    const image = { assetId: 'a', width: 1280, height: 800, viewMode: 'full' as const };
    expect(highlight_shape(image, 1280, { x: 100, y: 100, width: 200, height: 20 }, null)).toMatchObject({ kind: 'rect', rx: 109, ry: 19, radius: 16, stroke: 4 });
    expect(highlight_shape(image, 1280, { x: 100, y: 100, width: 40, height: 40 }, null)).toMatchObject({ kind: 'ellipse', rx: 32, ry: 32 });
    expect(highlight_shape(image, 1280, { x: 0, y: 0, width: 1100, height: 40 }, { x: 5, y: 6 })).toMatchObject({ kind: 'circle', cx: 5, cy: 6, r: 32 });
    expect(highlight_shape({ ...image, highlight: { style: 'none', color: '#fff' } }, 1280, null, { x: 1, y: 1 })).toBeNull();
  });
});
