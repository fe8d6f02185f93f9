import { describe, expect, it } from 'vitest';
import {
  applyAspectRatio,
  centreResize,
  clampValue,
  drawFromDrag,
  type Handle,
  nudgeRect,
  resizeByHandle,
  sizeLabel,
  snapLines,
  snapMovedRect,
  snapResizeDelta,
  snapSpan,
  snapValue,
} from './area_geometry';

const display = { x: 0, y: 0, width: 1000, height: 800 };
const area = { x: 100, y: 100, width: 200, height: 100 };

describe('clampValue', () => {
  it.each([
    [5, 0, 10, 5],
    [-1, 0, 10, 0],
    [11, 0, 10, 10],
    [5, 32, 20, 20],
  ])('clampValue(%d, %d, %d) = %d', (v, lo, hi, expected) => expect(clampValue(v, lo, hi)).toBe(expected));
});

describe('resizeByHandle', () => {
  it.each<[Handle, number, number, object]>([
    ['e', 50, 999, { x: 100, y: 100, width: 250, height: 100 }],
    ['w', 50, 0, { x: 150, y: 100, width: 150, height: 100 }],
    ['s', 0, 30, { x: 100, y: 100, width: 200, height: 130 }],
    ['n', 0, -30, { x: 100, y: 70, width: 200, height: 130 }],
    ['se', 20, 20, { x: 100, y: 100, width: 220, height: 120 }],
    ['nw', -20, -20, { x: 80, y: 80, width: 220, height: 120 }],
    ['ne', 20, -20, { x: 100, y: 80, width: 220, height: 120 }],
    ['sw', -20, 20, { x: 80, y: 100, width: 220, height: 120 }],
    // Past the opposite edge the area stops at the minimum instead of turning over.
    ['e', -500, 0, { x: 100, y: 100, width: 1, height: 100 }],
    // The display's edge stops it.
    ['w', -500, 0, { x: 0, y: 100, width: 300, height: 100 }],
    ['se', 5000, 5000, { x: 100, y: 100, width: 900, height: 700 }],
  ])('%s by (%d, %d) without a ratio', (handle, dx, dy, expected) => {
    expect(resizeByHandle(area, handle, dx, dy, { bounds: display })).toEqual(expected);
  });

  it.each<[Handle, number, number, object]>([
    ['se', 100, 0, { x: 100, y: 100, width: 300, height: 169 }],
    // An edge handle keeps the other side centred.
    ['e', 100, 0, { x: 100, y: 72, width: 300, height: 169 }],
    ['s', 0, 90, { x: 20, y: 100, width: 360, height: 203 }],
    ['nw', -300, -300, { x: 0, y: 44, width: 300, height: 169 }],
    // Never below the smallest side, even when the drag would cross over.
    ['se', -500, -500, { x: 100, y: 100, width: 57, height: 32 }],
    // The display's room holds the ratio too.
    ['se', 5000, 5000, { x: 100, y: 100, width: 900, height: 506 }],
  ])('%s by (%d, %d) at 16:9 with a 32-point minimum', (handle, dx, dy, expected) => {
    const resized = resizeByHandle({ x: 100, y: 100, width: 200, height: 112.5 }, handle, dx, dy, {
      bounds: display,
      ratio: 16 / 9,
      min: { width: 32, height: 32 },
    });
    expect(resized).toEqual(expected);
    expect(Math.abs(resized.width / resized.height - 16 / 9)).toBeLessThan(0.02);
  });

  it('holds the limits and stays inside a display away from the origin', () => {
    const second = { x: 1000, y: -100, width: 800, height: 600 };
    const start = { x: 1100, y: 0, width: 200, height: 200 };
    expect(
      resizeByHandle(start, 'se', 900, 900, { bounds: second, min: { width: 100, height: 100 }, max: { width: 400, height: 300 } }),
    ).toEqual({ x: 1100, y: 0, width: 400, height: 300 });
    expect(resizeByHandle(start, 'nw', 150, 150, { bounds: second, min: { width: 100, height: 100 } })).toEqual({
      x: 1200,
      y: 100,
      width: 100,
      height: 100,
    });
  });
});

describe('drawFromDrag', () => {
  it.each([
    [{ x: 100, y: 100 }, { x: 300, y: 250 }, { x: 100, y: 100, width: 200, height: 150 }],
    [{ x: 300, y: 250 }, { x: 100, y: 100 }, { x: 100, y: 100, width: 200, height: 150 }],
    [{ x: 300, y: 100 }, { x: 100, y: 250 }, { x: 100, y: 100, width: 200, height: 150 }],
    [{ x: 100, y: 100 }, { x: 100, y: 100 }, { x: 100, y: 100, width: 0, height: 0 }],
    [{ x: 900, y: 700 }, { x: 1500, y: 1500 }, { x: 900, y: 700, width: 100, height: 100 }],
  ])('from %o to %o', (anchor, point, expected) => {
    expect(drawFromDrag(anchor, point, { bounds: display })).toEqual(expected);
  });

  it('keeps a ratio while drawing', () => {
    expect(drawFromDrag({ x: 0, y: 0 }, { x: 160, y: 10 }, { bounds: display, ratio: 16 / 9 })).toEqual({
      x: 0,
      y: 0,
      width: 160,
      height: 90,
    });
  });
});

describe('snapping', () => {
  const lines = snapLines([display, { x: 400, y: 300, width: 200, height: 200 }]);

  it('collects every edge', () => {
    expect(lines).toEqual({ xs: [0, 1000, 400, 600], ys: [0, 800, 300, 500] });
  });

  it.each([
    [395, 400],
    [392, 400],
    [391.99, 391.99],
    [8, 0],
    [500, 500],
    [996, 1000],
  ])('snapValue(%d) = %d', (v, expected) => expect(snapValue(v, lines.xs)).toBe(expected));

  it('prefers the first of equally near lines', () => expect(snapValue(5, [0, 10])).toBe(0));

  it.each([
    [395, 700, 5],
    [100, 604, -4],
    [397, 604, 3],
    [100, 200, 0],
  ])('snapSpan(%d, %d) = %d', (a, b, expected) => expect(snapSpan(a, b, lines.xs)).toBe(expected));

  it('moves a whole rectangle onto the nearest edge', () => {
    expect(snapMovedRect({ x: 395, y: 297, width: 100, height: 100 }, lines)).toEqual({ x: 400, y: 300, width: 100, height: 100 });
    expect(snapMovedRect({ x: 100, y: 405, width: 100, height: 100 }, lines)).toEqual({ x: 100, y: 400, width: 100, height: 100 });
  });

  it.each<[Handle, number, number, object]>([
    ['e', 97, 3, { dx: 100, dy: 3 }],
    ['w', 297, 3, { dx: 300, dy: 3 }],
    ['s', 3, 297, { dx: 3, dy: 300 }],
    ['nw', -96, -97, { dx: -100, dy: -100 }],
  ])('snapResizeDelta %s by (%d, %d)', (handle, dx, dy, expected) => {
    expect(snapResizeDelta(area, handle, dx, dy, lines)).toEqual(expected);
  });
});

describe('nudgeRect', () => {
  const options = { bounds: display, resizable: true, min: { width: 32, height: 32 } };
  it.each([
    ['ArrowRight', false, false, { x: 101, y: 100, width: 200, height: 100 }],
    ['ArrowRight', true, false, { x: 110, y: 100, width: 200, height: 100 }],
    ['ArrowUp', false, false, { x: 100, y: 99, width: 200, height: 100 }],
    ['ArrowDown', false, true, { x: 100, y: 100, width: 200, height: 101 }],
    ['ArrowLeft', true, true, { x: 100, y: 100, width: 190, height: 100 }],
  ] as const)('%s with shift %s and alt %s', (key, shift, alt, expected) => {
    expect(nudgeRect(area, key, { shift, alt }, options)).toEqual(expected);
  });

  it('stays inside the display and does not resize a locked size', () => {
    expect(nudgeRect({ ...area, x: 795 }, 'ArrowRight', { shift: true, alt: false }, options).x).toBe(800);
    expect(nudgeRect(area, 'ArrowDown', { shift: false, alt: true }, { ...options, resizable: false })).toEqual(area);
  });
});

describe('centreResize and applyAspectRatio', () => {
  it.each([
    [area, { width: 100, height: 50 }, { x: 150, y: 125, width: 100, height: 50 }],
    [{ x: 990, y: 790, width: 0, height: 0 }, { width: 960, height: 540 }, { x: 40, y: 260, width: 960, height: 540 }],
    [area, { width: 5000, height: 5000 }, { x: 0, y: 0, width: 1000, height: 800 }],
  ])('centreResize(%o, %o)', (rect, size, expected) => expect(centreResize(rect, size, display)).toEqual(expected));

  it.each([
    [16 / 9, { x: 111, y: 100, width: 178, height: 100 }],
    [1, { x: 150, y: 100, width: 100, height: 100 }],
    [9 / 16, { x: 172, y: 100, width: 56, height: 100 }],
    [0, area],
  ])('applyAspectRatio at %d', (ratio, expected) => expect(applyAspectRatio(area, ratio, display)).toEqual(expected));

  it('grows an area below the smallest side', () => {
    expect(applyAspectRatio({ x: 100, y: 100, width: 10, height: 10 }, 16 / 9, display)).toEqual({
      x: 77,
      y: 89,
      width: 57,
      height: 32,
    });
  });
});

describe('sizeLabel', () => {
  it.each([
    [{ width: 1512, height: 982 }, 1, '1512 × 982 px'],
    [{ width: 1920, height: 1080 }, 2, '1920 × 1080 px (960 × 540 pt on HiDPI)'],
    [{ width: 101, height: 51 }, 2, '101 × 51 px (51 × 26 pt on HiDPI)'],
    [{ width: 10, height: 10 }, null, '10 × 10 px'],
  ])('%o at %s', (size, scale, label) => expect(sizeLabel(size, scale)).toBe(label));
});
