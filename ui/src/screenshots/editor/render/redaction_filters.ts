// The two redaction filters, on straight RGBA pixels of one region (rows from the top, no
// padding), all four channels alike. Both change the pixels in place.

/** Where the block starting at `start` ends: a remainder narrower than a block joins the last whole one. */
function block_end(start: number, n: number, length: number): number {
  return length - (start + n) < n ? length : start + n;
}

/**
 * Blocks of round(strength) pixels from the top-left corner, each pixel taking its block's average.
 * The last block of a row or column takes in the remainder: a sliver of one or two pixels on its
 * own would keep the original picture there.
 */
export function pixelate_pixels(data: Uint8ClampedArray, width: number, height: number, strength: number): void {
  const n = Math.max(1, Math.round(strength));
  for (let top = 0; top < height; top = block_end(top, n, height)) {
    const bottom = block_end(top, n, height);
    for (let left = 0; left < width; left = block_end(left, n, width)) {
      const right = block_end(left, n, width);
      const sums = [0, 0, 0, 0];
      for (let y = top; y < bottom; y += 1) {
        for (let x = left; x < right; x += 1) {
          const at = (y * width + x) * 4;
          for (let c = 0; c < 4; c += 1) sums[c]! += data[at + c]!;
        }
      }
      const count = (bottom - top) * (right - left);
      const average = sums.map((sum) => Math.round(sum / count));
      for (let y = top; y < bottom; y += 1) {
        for (let x = left; x < right; x += 1) {
          const at = (y * width + x) * 4;
          for (let c = 0; c < 4; c += 1) data[at + c] = average[c]!;
        }
      }
    }
  }
}

/** One pass of a box filter of radius 1 along the rows, then along the columns; edges repeat. */
function box_blur(grid: Float64Array, columns: number, rows: number): void {
  const line = new Float64Array(Math.max(columns, rows) * 4);
  for (let row = 0; row < rows; row += 1) {
    for (let column = 0; column < columns; column += 1) {
      const before = Math.max(0, column - 1);
      const after = Math.min(columns - 1, column + 1);
      for (let c = 0; c < 4; c += 1) {
        line[column * 4 + c] =
          (grid[(row * columns + before) * 4 + c]! + grid[(row * columns + column) * 4 + c]! + grid[(row * columns + after) * 4 + c]!) / 3;
      }
    }
    grid.set(line.subarray(0, columns * 4), row * columns * 4);
  }
  for (let column = 0; column < columns; column += 1) {
    for (let row = 0; row < rows; row += 1) {
      const before = Math.max(0, row - 1);
      const after = Math.min(rows - 1, row + 1);
      for (let c = 0; c < 4; c += 1) {
        line[row * 4 + c] =
          (grid[(before * columns + column) * 4 + c]! + grid[(row * columns + column) * 4 + c]! + grid[(after * columns + column) * 4 + c]!) / 3;
      }
    }
    for (let row = 0; row < rows; row += 1) {
      for (let c = 0; c < 4; c += 1) grid[(row * columns + column) * 4 + c] = line[row * 4 + c]!;
    }
  }
}

/**
 * A soft blur: the region reduced to cells of n × n pixels (n from the strength), the cells blurred
 * twice with a box filter of radius 1, and the result enlarged back with bilinear interpolation.
 */
export function blur_pixels(data: Uint8ClampedArray, width: number, height: number, strength: number): void {
  if (width === 0 || height === 0) return;
  const n = Math.max(2, Math.round(Math.max(2, Math.round(strength)) / 2));
  const columns = Math.ceil(width / n);
  const rows = Math.ceil(height / n);
  const grid = new Float64Array(columns * rows * 4);
  for (let row = 0; row < rows; row += 1) {
    for (let column = 0; column < columns; column += 1) {
      const bottom = Math.min(height, (row + 1) * n);
      const right = Math.min(width, (column + 1) * n);
      const cell = (row * columns + column) * 4;
      for (let y = row * n; y < bottom; y += 1) {
        for (let x = column * n; x < right; x += 1) {
          const at = (y * width + x) * 4;
          for (let c = 0; c < 4; c += 1) grid[cell + c]! += data[at + c]!;
        }
      }
      const count = (bottom - row * n) * (right - column * n);
      for (let c = 0; c < 4; c += 1) grid[cell + c]! /= count;
    }
  }
  box_blur(grid, columns, rows);
  box_blur(grid, columns, rows);
  const cell_coordinate = (p: number, cells: number) => Math.min(cells - 1, Math.max(0, (p + 0.5) / n - 0.5));
  for (let y = 0; y < height; y += 1) {
    const gy = cell_coordinate(y, rows);
    const y0 = Math.floor(gy);
    const y1 = Math.min(rows - 1, y0 + 1);
    const fy = gy - y0;
    for (let x = 0; x < width; x += 1) {
      const gx = cell_coordinate(x, columns);
      const x0 = Math.floor(gx);
      const x1 = Math.min(columns - 1, x0 + 1);
      const fx = gx - x0;
      const at = (y * width + x) * 4;
      for (let c = 0; c < 4; c += 1) {
        const top = grid[(y0 * columns + x0) * 4 + c]! * (1 - fx) + grid[(y0 * columns + x1) * 4 + c]! * fx;
        const bottom = grid[(y1 * columns + x0) * 4 + c]! * (1 - fx) + grid[(y1 * columns + x1) * 4 + c]! * fx;
        data[at + c] = Math.round(top * (1 - fy) + bottom * fy);
      }
    }
  }
}
