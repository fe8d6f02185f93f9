import type { OverlayPixels } from './core_encoding_types';

/**
 * The smallest rectangle of an RGBA canvas readout (`width` × `height`) holding every pixel drawn,
 * cut out as pixels of their own; null when nothing was drawn.
 */
export function drawn_part(rgba: Uint8ClampedArray, width: number, height: number): OverlayPixels | null {
  const words = new Uint32Array(rgba.buffer, rgba.byteOffset, width * height);
  let top = -1;
  let bottom = -1;
  let left = width;
  let right = -1;
  for (let row = 0; row < height; row += 1) {
    const start = row * width;
    let first = -1;
    for (let column = 0; column < width; column += 1) {
      if (words[start + column] !== 0) {
        first = column;
        break;
      }
    }
    if (first < 0) continue;
    let last = width - 1;
    while (words[start + last] === 0) last -= 1;
    if (top < 0) top = row;
    bottom = row;
    left = Math.min(left, first);
    right = Math.max(right, last);
  }
  if (top < 0) return null;
  const partWidth = right - left + 1;
  const partHeight = bottom - top + 1;
  const part = new Uint8Array(partWidth * partHeight * 4);
  for (let row = 0; row < partHeight; row += 1) {
    const from = ((top + row) * width + left) * 4;
    part.set(rgba.subarray(from, from + partWidth * 4), row * partWidth * 4);
  }
  return { x: left, y: top, width: partWidth, height: partHeight, rgba: part };
}

/** Whether two overlays are the same pixels at the same place. */
export function same_overlay(a: OverlayPixels | null, b: OverlayPixels | null): boolean {
  if (a === null || b === null) return a === b;
  if (a.x !== b.x || a.y !== b.y || a.width !== b.width || a.height !== b.height) return false;
  const left = new Uint32Array(a.rgba.buffer, a.rgba.byteOffset, a.rgba.byteLength / 4);
  const right = new Uint32Array(b.rgba.buffer, b.rgba.byteOffset, b.rgba.byteLength / 4);
  for (let at = 0; at < left.length; at += 1) if (left[at] !== right[at]) return false;
  return true;
}
