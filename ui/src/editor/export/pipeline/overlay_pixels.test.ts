import { describe, expect, it } from 'vitest';
import { drawn_part, same_overlay } from './overlay_pixels';

/** A 6 × 4 readout with the given pixels drawn (x, y, alpha). */
function readout(drawn: readonly (readonly [number, number, number])[]): Uint8ClampedArray {
  const rgba = new Uint8ClampedArray(6 * 4 * 4);
  for (const [x, y, alpha] of drawn) rgba.set([10 * x, 10 * y, 7, alpha], (y * 6 + x) * 4);
  return rgba;
}

describe('drawn_part', () => {
  it.each([
    ['nothing drawn', [], null],
    ['one pixel', [[2, 1, 255]], { x: 2, y: 1, width: 1, height: 1 }],
    ['pixels apart, from the first row and column to the last', [[0, 3, 9], [5, 0, 1]], { x: 0, y: 0, width: 6, height: 4 }],
    ['a faint pixel counts', [[4, 2, 1], [1, 1, 200]], { x: 1, y: 1, width: 4, height: 2 }],
  ] as const)('%s', (_name, drawn, expected) => {
    const part = drawn_part(readout(drawn), 6, 4);
    if (expected === null) return expect(part).toBeNull();
    expect({ x: part!.x, y: part!.y, width: part!.width, height: part!.height }).toEqual(expected);
    // Each drawn pixel is where it was, inside the part.
    for (const [x, y, alpha] of drawn) expect([...part!.rgba.subarray(((y - part!.y) * part!.width + x - part!.x) * 4, ((y - part!.y) * part!.width + x - part!.x) * 4 + 4)]).toEqual([10 * x, 10 * y, 7, alpha]);
  });
});

describe('same_overlay', () => {
  it('is true only for the same pixels at the same place', () => {
    const a = drawn_part(readout([[1, 1, 255], [2, 2, 128]]), 6, 4);
    expect(same_overlay(a, drawn_part(readout([[1, 1, 255], [2, 2, 128]]), 6, 4))).toBe(true);
    expect(same_overlay(a, drawn_part(readout([[1, 1, 255], [2, 2, 127]]), 6, 4))).toBe(false);
    expect(same_overlay(a, drawn_part(readout([[2, 1, 255], [3, 2, 128]]), 6, 4))).toBe(false);
    expect(same_overlay(a, null)).toBe(false);
    expect(same_overlay(null, null)).toBe(true);
  });
});
