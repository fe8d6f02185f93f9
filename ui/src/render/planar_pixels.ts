// Conversions between the pictures a drawing thread reads and writes and the YUV 4:2:0 planes
// that decoders give and encoders take, done in plain script: some web views run every canvas
// conversion of a video frame on one shared thread, which caps an export at a few frames a
// second however many drawing threads there are, while script on each thread runs side by side.

/** YUV 4:2:0 planes: Y of width × height, then U and V of half the width and height (rounded up). */
export interface Yuv420 {
  readonly data: Uint8Array;
  readonly width: number;
  readonly height: number;
  readonly layout: readonly { readonly offset: number; readonly stride: number }[];
}

/** The YUV matrices of the recordings this application reads. */
export type YuvMatrix = 'bt709' | 'bt601';

// Fixed point, 16 bits: limited range (Y 16..235, U and V 16..240) to RGB.
const TO_RGB = {
  bt709: { y: 76309, rv: 117489, gu: 13954, gv: 34925, bu: 138438 },
  bt601: { y: 76309, rv: 104597, gu: 25675, gv: 53279, bu: 132201 },
} as const;

/** Writes the RGBA pixels (opaque) of limited-range YUV 4:2:0 planes into `rgba` (width × height × 4). */
export function yuv420_to_rgba(yuv: Yuv420, matrix: YuvMatrix, rgba: Uint8ClampedArray): void {
  const { data, width, height, layout } = yuv;
  const [yPlane, uPlane, vPlane] = layout as [Yuv420['layout'][0], Yuv420['layout'][0], Yuv420['layout'][0]];
  const k = TO_RGB[matrix];
  for (let row = 0; row < height; row += 1) {
    const yRow = yPlane.offset + row * yPlane.stride;
    const uRow = uPlane.offset + (row >> 1) * uPlane.stride;
    const vRow = vPlane.offset + (row >> 1) * vPlane.stride;
    let out = row * width * 4;
    for (let column = 0; column < width; column += 1) {
      const y = (data[yRow + column]! - 16) * k.y;
      const u = data[uRow + (column >> 1)]! - 128;
      const v = data[vRow + (column >> 1)]! - 128;
      rgba[out] = (y + k.rv * v + 32768) >> 16;
      rgba[out + 1] = (y - k.gu * u - k.gv * v + 32768) >> 16;
      rgba[out + 2] = (y + k.bu * u + 32768) >> 16;
      rgba[out + 3] = 255;
      out += 4;
    }
  }
}

/**
 * The BT.709 limited-range YUV 4:2:0 planes of RGBA pixels (even width and height), packed: Y,
 * then U, then V. Each chroma sample is the mean of its 2 × 2 pixels.
 */
export function rgba_to_yuv420(rgba: Uint8Array | Uint8ClampedArray, width: number, height: number): Uint8Array<ArrayBuffer> {
  const lumaSize = width * height;
  const chromaWidth = width >> 1;
  const out = new Uint8Array(lumaSize + 2 * chromaWidth * (height >> 1));
  const uStart = lumaSize;
  const vStart = lumaSize + chromaWidth * (height >> 1);
  for (let row = 0; row < height; row += 2) {
    const top = row * width * 4;
    const bottom = top + width * 4;
    const chromaRow = (row >> 1) * chromaWidth;
    for (let column = 0; column < width; column += 2) {
      const a = top + column * 4;
      const b = bottom + column * 4;
      const r0 = rgba[a]!, g0 = rgba[a + 1]!, b0 = rgba[a + 2]!;
      const r1 = rgba[a + 4]!, g1 = rgba[a + 5]!, b1 = rgba[a + 6]!;
      const r2 = rgba[b]!, g2 = rgba[b + 1]!, b2 = rgba[b + 2]!;
      const r3 = rgba[b + 4]!, g3 = rgba[b + 5]!, b3 = rgba[b + 6]!;
      const luma = row * width + column;
      out[luma] = ((47 * r0 + 157 * g0 + 16 * b0 + 128) >> 8) + 16;
      out[luma + 1] = ((47 * r1 + 157 * g1 + 16 * b1 + 128) >> 8) + 16;
      out[luma + width] = ((47 * r2 + 157 * g2 + 16 * b2 + 128) >> 8) + 16;
      out[luma + width + 1] = ((47 * r3 + 157 * g3 + 16 * b3 + 128) >> 8) + 16;
      const r = r0 + r1 + r2 + r3;
      const g = g0 + g1 + g2 + g3;
      const bl = b0 + b1 + b2 + b3;
      const chroma = chromaRow + (column >> 1);
      out[uStart + chroma] = ((-26 * r - 87 * g + 112 * bl + 512) >> 10) + 128;
      out[vStart + chroma] = ((112 * r - 102 * g - 10 * bl + 512) >> 10) + 128;
    }
  }
  return out;
}

/** What a frame drawn to pixels is answered as: RGBA, or BT.709 YUV 4:2:0 planes, packed. */
export type PixelOutput = 'rgba' | 'yuv420';

/** The frame's pixels read from a canvas, in the form asked. */
export function read_pixels(context: CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D, width: number, height: number, output: PixelOutput): Uint8Array<ArrayBuffer> {
  const rgba = context.getImageData(0, 0, width, height).data;
  return output === 'rgba' ? new Uint8Array(rgba.buffer as ArrayBuffer) : rgba_to_yuv420(rgba, width, height);
}
