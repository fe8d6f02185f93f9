import { describe, expect, it } from 'vitest';
import { grid_columns, grid_row_height, visible_rows } from './windowed_rows';

describe('the windowed media grid', () => {
  it.each([
    [219, 1],
    [456, 2],
    [1000, 4],
  ])('fits %i px into %i columns of at least 220 px', (width, columns) => {
    expect(grid_columns(width)).toBe(columns);
  });

  it('draws the rows in view with two around them, all rows before measuring, and stays within the list', () => {
    const width = 1000;
    const height = grid_row_height(width);
    expect(height).toBeCloseTo(((1000 - 48) / 4) * (9 / 16) + 116);
    expect(visible_rows(5000, { width, top: 100, scrollTop: 100 + 10 * height, viewport: 2 * height })).toEqual({ first: 8, last: 14 });
    expect(visible_rows(5000, { width, top: 100, scrollTop: 0, viewport: 900 })).toEqual({ first: 0, last: 6 });
    expect(visible_rows(10, { width, top: 0, scrollTop: 99_999, viewport: 900 })).toEqual({ first: 2, last: 2 });
    expect(visible_rows(12, null)).toEqual({ first: 0, last: 11 });
  });
});
