import { describe, expect, it } from 'vitest';
import { rgba_to_yuv420, yuv420_to_rgba, type Yuv420 } from './planar_pixels';

const packed = (data: Uint8Array, width: number, height: number): Yuv420 => ({
  data,
  width,
  height,
  layout: [
    { offset: 0, stride: width },
    { offset: width * height, stride: width / 2 },
    { offset: width * height + (width / 2) * (height / 2), stride: width / 2 },
  ],
});

describe('YUV 4:2:0 and RGBA', () => {
  it('gives the BT.709 limited-range values of known colours, and reads them back', () => {
    const rows: [string, [number, number, number], [number, number, number]][] = [
      ['black', [0, 0, 0], [16, 128, 128]],
      ['white', [255, 255, 255], [235, 128, 128]],
      ['red', [255, 0, 0], [63, 102, 240]],
      ['blue', [0, 0, 255], [32, 240, 118]],
    ];
    for (const [name, rgb, yuv] of rows) {
      const rgba = new Uint8Array(4 * 4);
      for (let pixel = 0; pixel < 4; pixel += 1) rgba.set([...rgb, 255], pixel * 4);
      const planes = rgba_to_yuv420(rgba, 2, 2);
      const got = [planes[0]!, planes[4]!, planes[5]!];
      got.forEach((value, index) => expect(Math.abs(value - yuv[index]!), `${name} ${index}`).toBeLessThanOrEqual(1));
      const back = new Uint8ClampedArray(16);
      yuv420_to_rgba(packed(planes, 2, 2), 'bt709', back);
      [...back.slice(0, 3)].forEach((value, index) => expect(Math.abs(value - rgb[index]!), `${name} back ${index}`).toBeLessThanOrEqual(3));
      expect(back[3]).toBe(255);
    }
  });

  it('keeps each pixel its own luma and shares chroma by 2 × 2 blocks, with strides wider than the picture', () => {
    // Left column white, right column black: luma differs per pixel, chroma stays grey.
    const rgba = new Uint8Array([255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255]);
    const planes = rgba_to_yuv420(rgba, 2, 2);
    expect([...planes]).toEqual([235, 16, 235, 16, 128, 128]);
    const padded = new Uint8Array(20).fill(0);
    padded.set([235, 16], 0);
    padded.set([235, 16], 8);
    padded[16] = 128;
    padded[18] = 128;
    const back = new Uint8ClampedArray(16);
    yuv420_to_rgba({ data: padded, width: 2, height: 2, layout: [{ offset: 0, stride: 8 }, { offset: 16, stride: 2 }, { offset: 18, stride: 2 }] }, 'bt709', back);
    expect([back[0], back[4], back[8], back[12]]).toEqual([255, 0, 255, 0]);
  });
});
