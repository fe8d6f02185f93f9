import { describe, expect, it } from 'vitest';
import { animation_time, frame_index_at } from './animated_source';
import { clip_speed, sync_step } from './clip_sync';
import { kind_word, overlay_file } from './media_files';
import { media_load_message } from './media_load';

describe('which file a media overlay opens', () => {
  const all = { original: 'o', mp4: 'm', proxy: 'p' };
  it.each([
    ['image', all, 'preview', { address: 'o', as: 'picture' }],
    ['gif', all, 'export', { address: 'm', as: 'video' }],
    ['gif', { original: 'o' }, 'export', { address: 'o', as: 'gif' }],
    ['video', all, 'preview', { address: 'p', as: 'video' }],
    ['video', all, 'export', { address: 'o', as: 'video' }],
    ['video', { proxy: 'p' }, 'export', { address: 'p', as: 'video' }],
    ['video', { original: '' }, 'preview', null],
    ['image', undefined, 'preview', null],
  ] as const)('%s with %o in %s', (kind, record, mode, expected) => {
    expect(overlay_file({ kind }, record, mode)).toEqual(expected);
  });

  it('names the kind in the load sentence', () => {
    expect(media_load_message(kind_word('gif'))).toBe(
      'A GIF overlay could not be loaded. Check that it is still in Media and that storage CORS allows this site, then try again.',
    );
    expect(kind_word('image')).toBe('picture');
  });
});

describe('animated sources', () => {
  it.each([
    [-50, 0],
    [0, 0],
    [99, 0],
    [100, 1],
    [250, 2],
    [10_000, 2],
  ])('shows at %i ms the frame %i of frames at 0, 100 and 200 ms', (time, index) => {
    expect(frame_index_at([0, 100, 200], animation_time(time, 300))).toBe(index);
  });

  it('keeps times inside a known duration and off negatives when none is known', () => {
    expect(animation_time(500, 300)).toBeCloseTo(299.999, 9);
    expect(animation_time(500, null)).toBe(500);
    expect(animation_time(Number.NaN, null)).toBe(0);
  });
});

describe('keeping a playing clip in step', () => {
  it.each([
    ['0.4 s behind: sped up, at most by 0.12', 9.6, 10, true, 1, 1, { kind: 'rate', rate: 1.12 }],
    ['0.6 s behind: seeked', 9.4, 10, true, 1, 1, { kind: 'seek', to: 10, rate: 1 }],
    ['0.05 s ahead: slowed down by 0.03', 10.05, 10, true, 1, 1, { kind: 'rate', rate: 0.97 }],
    ['in step: its own speed times the player’s', 10.01, 10, true, 2, 1.5, { kind: 'rate', rate: 3 }],
    ['a speed of 8 plays at rate 4', 10, 10, true, clip_speed(8), 1, { kind: 'rate', rate: 4 }],
    ['paused and 0.05 s off: seeked without a rate', 10.05, 10, false, 1, 1, { kind: 'seek', to: 10, rate: null }],
    ['paused and close enough: left alone', 10.02, 10, false, 1, 1, { kind: 'hold' }],
  ] as const)('%s', (_name, element, media, playing, speed, rate, expected) => {
    const step = sync_step(element, media, false, playing, speed, rate);
    expect(step.kind).toBe(expected.kind);
    if ('rate' in expected && expected.rate !== null && 'rate' in step) expect(step.rate).toBeCloseTo(expected.rate, 9);
    if ('to' in expected && step.kind === 'seek') expect([step.to, step.rate]).toEqual([expected.to, expected.rate]);
  });

  it('waits while the element seeks, and seeks when the drift is not a number', () => {
    expect(sync_step(3, 10, true, true, 1, 1)).toEqual({ kind: 'wait' });
    expect(sync_step(Number.NaN, 10, false, true, 1, 1)).toEqual({ kind: 'seek', to: 10, rate: 1 });
    expect(clip_speed(0.1)).toBe(0.25);
  });
});
