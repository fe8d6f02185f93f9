import { afterEach, describe, expect, it, vi } from 'vitest';
import { CUTOUT_UNAVAILABLE_WARNING, get_cutout_renderer, type PersonSegmenter } from './camera_cutout';
import { model_input_size, write_mask } from './cutout_mask';

const alphas = (rgba: Uint8ClampedArray) => Array.from(rgba.filter((_, i) => i % 4 === 3));

describe('the cut-out mask', () => {
  it.each([
    // confidence → alpha: below 0.3 nothing, above 0.7 all, smoothstep between
    [0.1, 0],
    [0.3, 0],
    [0.5, 128],
    [0.6, Math.round(255 * 0.84375)],
    [0.7, 255],
    [1, 255],
  ])('ramps a confidence of %f into alpha %i, in white', (confidence, alpha) => {
    const rgba = new Uint8ClampedArray(4);
    write_mask(Float32Array.of(confidence), null, 0, rgba);
    expect(Array.from(rgba)).toEqual([255, 255, 255, alpha]);
  });

  it.each([
    ['0.1 s later', 2.1, true],
    ['0.2 s later', 2.2, false],
    ['at an earlier time', 1.9, false],
  ])('blends with the previous confidences only while the video moved forward by less than 0.2 s: %s', (_name, time, blends) => {
    const rgba = new Uint8ClampedArray(8);
    const previous = write_mask(Float32Array.of(1, 0), null, 2, rgba);
    const next = write_mask(Float32Array.of(0, 1), previous, time, rgba);
    expect(Array.from(next.values)).toEqual(blends ? [Math.fround(0.35), Math.fround(0.65)] : [0, 1]);
    // 0.35 and 0.65 are 1/8 and 7/8 of the way up the ramp.
    expect(alphas(rgba)).toEqual(blends ? [Math.round(255 * 0.04296875), Math.round(255 * 0.95703125)] : [0, 255]);
  });

  it('does not blend values of a mask of another size', () => {
    const rgba = new Uint8ClampedArray(12);
    const previous = write_mask(Float32Array.of(1), null, 0, new Uint8ClampedArray(4));
    expect(Array.from(write_mask(Float32Array.of(0, 0, 0), previous, 0.05, rgba).values)).toEqual([0, 0, 0]);
  });

  it.each([
    [1280, 720, 144],
    [640, 480, 192],
    [4000, 100, 16],
  ])('feeds a %i × %i video to the model 256 wide and %i high', (width, height, inputHeight) => {
    expect(model_input_size(width, height)).toEqual({ width: 256, height: inputHeight });
  });
});

describe('get_cutout_renderer', () => {
  afterEach(() => vi.useRealTimers());
  const segmenter: PersonSegmenter = { segment: () => null };

  it('tries again after a failure, with the warning, and shares a success with every caller', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const failing = vi.fn(() => Promise.reject(new Error('no runtime')));
    await expect(get_cutout_renderer(failing)).resolves.toBeNull();
    expect(warn).toHaveBeenCalledWith(CUTOUT_UNAVAILABLE_WARNING, expect.any(Error));
    const loading = vi.fn(() => Promise.resolve(segmenter));
    const [first, second] = await Promise.all([get_cutout_renderer(loading), get_cutout_renderer(loading)]);
    expect(first).not.toBeNull();
    expect(second).toBe(first);
    expect(await get_cutout_renderer(failing)).toBe(first);
    expect([failing.mock.calls.length, loading.mock.calls.length]).toEqual([1, 1]);
    warn.mockRestore();
  });
});

describe('get_cutout_renderer on a segmenter that never loads', () => {
  it('gives none after 20 s without a warning', async () => {
    vi.resetModules();
    const { get_cutout_renderer: fresh } = await import('./camera_cutout');
    vi.useFakeTimers();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const answer = fresh(() => new Promise<never>(() => undefined));
    let settled: unknown = 'pending';
    void answer.then((value) => (settled = value));
    await vi.advanceTimersByTimeAsync(19_999);
    expect(settled).toBe('pending');
    await vi.advanceTimersByTimeAsync(1);
    expect(settled).toBeNull();
    expect(warn).not.toHaveBeenCalled();
    warn.mockRestore();
    vi.useRealTimers();
  });
});
