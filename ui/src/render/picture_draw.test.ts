import { describe, expect, it } from 'vitest';
import type { Rect } from '../common/frame_paint';
import { draw_picture_part } from './picture_draw';

/** The drawImage calls of a context, as [sx, sy, sw, sh, dx, dy, dw, dh]. */
function recording_context() {
  const calls: number[][] = [];
  const context = { drawImage: (_image: unknown, ...args: number[]) => calls.push(args) } as unknown as CanvasRenderingContext2D;
  return { context, calls };
}

const rect = (x: number, y: number, width: number, height: number): Rect => ({ x, y, width, height });

describe('draw_picture_part', () => {
  // A 400 × 200 picture drawn at 800 × 400 from (100, 50): two frame pixels per picture pixel.
  const picture = { width: 400, height: 200 } as unknown as CanvasImageSource;
  const whole = rect(100, 50, 800, 400);
  it.each([
    ['the whole picture', whole, [0, 0, 400, 200, 100, 50, 800, 400]],
    ['a cropped middle, read from the matching source pixels', rect(300, 150, 400, 100), [100, 50, 200, 50, 300, 150, 400, 100]],
    ['a part reaching past the picture, kept to the picture', rect(0, 0, 500, 500), [0, 0, 200, 200, 100, 50, 400, 400]],
    ['fractional edges, kept exact', rect(100.5, 50.25, 10, 10), [0.25, 0.125, 5, 5, 100.5, 50.25, 10, 10]],
  ] as const)('draws %s', (_name, part, expected) => {
    const { context, calls } = recording_context();
    expect(draw_picture_part(context, picture, whole, part)).toBe(true);
    expect(calls).toEqual([expected]);
  });

  it.each([
    ['a part outside the picture', whole, rect(0, 0, 100, 50)],
    ['an empty whole', rect(0, 0, 0, 0), rect(0, 0, 10, 10)],
  ] as const)('draws nothing for %s', (_name, at, part) => {
    const { context, calls } = recording_context();
    expect(draw_picture_part(context, picture, at, part)).toBe(false);
    expect(calls).toEqual([]);
  });
});
