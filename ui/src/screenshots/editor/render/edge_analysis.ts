import type { Rect } from '../model/document_types';

/** The picture's border colour and where its content lies, in pixels of the analysed copy. */
export interface EdgeAnalysis {
  readonly edgeColor: string;
  readonly content: Rect | null;
  readonly width: number;
  readonly height: number;
}

const DIFFERENCE_THRESHOLD = 28;

function hex(value: number): string {
  return Math.round(value).toString(16).padStart(2, '0');
}

/**
 * The edge colour (the average of the most common colour bucket along the border, buckets keyed
 * by the top four bits of each channel) and the box of pixels that differ from it by more than 28
 * in red, green and blue together.
 */
export function analyze_pixels(data: Uint8ClampedArray, width: number, height: number): EdgeAnalysis {
  const counts = new Map<number, { count: number; r: number; g: number; b: number }>();
  let best: { count: number; r: number; g: number; b: number } | null = null;
  const visit = (x: number, y: number) => {
    const at = (y * width + x) * 4;
    const r = data[at]!;
    const g = data[at + 1]!;
    const b = data[at + 2]!;
    const key = ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
    const bucket = counts.get(key) ?? { count: 0, r: 0, g: 0, b: 0 };
    bucket.count += 1;
    bucket.r += r;
    bucket.g += g;
    bucket.b += b;
    counts.set(key, bucket);
    // Only a strictly larger count takes over, so on a tie the bucket that got there first stays.
    if (best === null || bucket.count > best.count) best = bucket;
  };
  if (width > 0 && height > 0) {
    for (let x = 0; x < width; x += 1) visit(x, 0);
    if (height >= 2) for (let x = 0; x < width; x += 1) visit(x, height - 1);
    for (let y = 1; y < height - 1; y += 1) visit(0, y);
    if (width >= 2) for (let y = 1; y < height - 1; y += 1) visit(width - 1, y);
  }
  const winner = best as { count: number; r: number; g: number; b: number } | null;
  const edge = winner ? { r: winner.r / winner.count, g: winner.g / winner.count, b: winner.b / winner.count } : { r: 255, g: 255, b: 255 };
  const edgeColor = `#${hex(edge.r)}${hex(edge.g)}${hex(edge.b)}`;

  const differs = (x: number, y: number) => {
    const at = (y * width + x) * 4;
    return Math.abs(data[at]! - edge.r) + Math.abs(data[at + 1]! - edge.g) + Math.abs(data[at + 2]! - edge.b) > DIFFERENCE_THRESHOLD;
  };
  const row_differs = (y: number) => {
    for (let x = 0; x < width; x += 1) if (differs(x, y)) return true;
    return false;
  };
  let top = -1;
  for (let y = 0; y < height && top < 0; y += 1) if (row_differs(y)) top = y;
  if (top < 0) return { edgeColor, content: null, width, height };
  let bottom = top;
  for (let y = height - 1; y > top; y -= 1) {
    if (row_differs(y)) {
      bottom = y;
      break;
    }
  }
  const column_differs = (x: number) => {
    for (let y = top; y <= bottom; y += 1) if (differs(x, y)) return true;
    return false;
  };
  let left = 0;
  while (left < width - 1 && !column_differs(left)) left += 1;
  let right = width - 1;
  while (right > left && !column_differs(right)) right -= 1;
  return { edgeColor, content: { x: left, y: top, width: right - left + 1, height: bottom - top + 1 }, width, height };
}
