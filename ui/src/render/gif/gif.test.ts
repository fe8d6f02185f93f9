import { describe, expect, it } from 'vitest';
import { GifWriter, NO_GIF_FRAMES, WRONG_FRAME_SIZE } from './gif_encoder';
import { gif_frame_count, gif_frame_times, gif_size, loop_code, read_gif_settings } from './gif_settings';

/** The loop count of the application extension and each frame's delay, read from the GIF bytes. */
function read_gif(bytes: Uint8Array) {
  const delays: number[] = [];
  let loop: number | null = null;
  for (let at = 0; at < bytes.length - 8; at += 1) {
    if (bytes[at] === 0x21 && bytes[at + 1] === 0xf9 && bytes[at + 2] === 4) delays.push(bytes[at + 4]! | (bytes[at + 5]! << 8));
    if (bytes[at] === 0x21 && bytes[at + 1] === 0xff && String.fromCharCode(...bytes.subarray(at + 3, at + 14)) === 'NETSCAPE2.0') loop = bytes[at + 16]! | (bytes[at + 17]! << 8);
  }
  return { delays, loop };
}

function frame(width: number, height: number, rgb: [number, number, number]): Uint8Array {
  const data = new Uint8Array(width * height * 4);
  for (let pixel = 0; pixel < width * height; pixel += 1) data.set([...rgb, 255], pixel * 4);
  return data;
}

async function gif_of(loop: Parameters<typeof loop_code>[0], delays: number[]): Promise<Uint8Array> {
  const writer = new GifWriter(4, 2, 'best', loop);
  delays.forEach((delay, index) => writer.add(frame(4, 2, [index * 40, 100, 200]), delay));
  return new Uint8Array(await writer.finish().arrayBuffer());
}

describe('GIF timing', () => {
  it('gives 2 s at 15 fps 30 frames whose delays repeat 7, 6, 7 and total 200', () => {
    const times = gif_frame_times(2000, 15);
    expect(times).toHaveLength(30);
    expect(times.slice(0, 6).map((time) => time.delay)).toEqual([7, 6, 7, 7, 6, 7]);
    expect(times.reduce((sum, time) => sum + time.delay, 0)).toBe(200);
    expect(times[0]!.atMs).toBe(1);
    expect(gif_frame_count(2000, 15)).toBe(30);
  });

  it('keeps the last frame inside the video and the shortest delay at 2', () => {
    const times = gif_frame_times(1000.5, 10);
    expect(times).toHaveLength(11);
    expect(times[10]).toEqual({ atMs: 999.5, delay: 2 });
    expect(gif_frame_times(0, 15)).toHaveLength(1);
  });

  it('sizes the GIF to an even width within the limit', () => {
    expect(gif_size(1920, 1080, 800)).toEqual({ width: 800, height: 450 });
    expect(gif_size(641, 361, 1280)).toEqual({ width: 640, height: 360 });
  });
});

describe('GIF loops and frames', () => {
  it.each([
    ['forever', 0],
    ['once', -1],
    [1, -1],
    [3, 2],
  ] as const)('loop %j is code %i', (loop, code) => {
    expect(loop_code(loop)).toBe(code);
  });

  it('writes the loop count and every delay, and a play count of 1 makes the same file as once', async () => {
    const forever = read_gif(await gif_of('forever', [7, 6, 7]));
    expect(forever).toEqual({ delays: [7, 6, 7], loop: 0 });
    expect(read_gif(await gif_of(3, [5])).loop).toBe(2);
    const once = await gif_of('once', [5, 5]);
    expect(read_gif(once).loop).toBeNull();
    expect(await gif_of(1, [5, 5])).toEqual(once);
  });

  it('refuses no frames and a frame of the wrong size', () => {
    const writer = new GifWriter(4, 2, 'smaller', 'forever');
    expect(() => writer.finish()).toThrow(NO_GIF_FRAMES);
    expect(() => writer.add(new Uint8Array(4), 5)).toThrow(WRONG_FRAME_SIZE);
  });
});

describe('GIF settings', () => {
  it.each([
    [null, { fps: 15, maxWidth: 800, loop: 'forever', quality: 'best' }],
    ['garbage{', { fps: 15, maxWidth: 800, loop: 'forever', quality: 'best' }],
    ['{"fps":99,"maxWidth":10.6,"loop":250,"quality":"smaller"}', { fps: 30, maxWidth: 120, loop: 100, quality: 'smaller' }],
    ['{"fps":"12","loop":"twice","quality":"huge"}', { fps: 15, maxWidth: 800, loop: 'forever', quality: 'best' }],
  ])('reads %j', (text, settings) => {
    expect(read_gif_settings(text)).toEqual(settings);
  });
});
