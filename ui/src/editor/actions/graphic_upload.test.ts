import { describe, expect, it } from 'vitest';
import { GRAPHIC_MAX_BYTES, GRAPHIC_TOO_LARGE, GRAPHIC_WRONG_TYPE, graphic_problem } from './graphic_upload';

describe('graphic_problem', () => {
  it.each([
    ['a PNG', 'logo.png', 'image/png', 2_000, null],
    ['a WebP of exactly 10 MB', 'a.webp', 'image/webp', GRAPHIC_MAX_BYTES, null],
    ['a JPEG the browser gave no type for', 'PHOTO.JPEG', '', 10, null],
    ['a GIF', 'spin.gif', 'image/gif', 10, GRAPHIC_WRONG_TYPE],
    ['an SVG named as a PNG', 'fake.png', 'image/svg+xml', 10, GRAPHIC_WRONG_TYPE],
    ['a file without type or extension', 'picture', '', 10, GRAPHIC_WRONG_TYPE],
    ['a PNG one byte over 10 MB', 'big.png', 'image/png', GRAPHIC_MAX_BYTES + 1, GRAPHIC_TOO_LARGE],
  ])('%s', (_name, name, type, size, expected) => {
    expect(graphic_problem({ name, type, size })).toBe(expected);
  });
});
