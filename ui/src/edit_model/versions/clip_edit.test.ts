import { describe, expect, it } from 'vitest';
import { default_edit_state } from '../state/initial_edit';
import { clip_edit } from './clip_edit';

describe('clip_edit', () => {
  it('trims to the range and keeps only what overlaps it, leaving the source as it was', () => {
    const source = {
      ...default_edit_state('screen', null, 60_000),
      cuts: [
        { id: 'before', startMs: 1000, endMs: 2000 },
        { id: 'across', startMs: 9000, endMs: 11_000 },
        { id: 'inside', startMs: 15_000, endMs: 16_000 },
        { id: 'touching', startMs: 20_000, endMs: 21_000 },
      ],
    };
    const zooms = [
      { id: 'z1', startMs: 0, endMs: 10_001, x: 0.5, y: 0.5, scale: 2 },
      { id: 'z2', startMs: 30_000, endMs: 31_000, x: 0.5, y: 0.5, scale: 2 },
    ];
    const clip = clip_edit(source, zooms, { startMs: 10_000, endMs: 20_000 }, 60_000, false);
    expect(clip.editState.trim).toEqual({ startMs: 10_000, endMs: 20_000 });
    expect(clip.editState.cuts.map((cut) => cut.id)).toEqual(['across', 'inside']);
    expect(clip.zoomEffects.map((zoom) => zoom.id)).toEqual(['z1']);
    expect(clip.zoomEffects[0]).not.toBe(zooms[0]);
    expect(source.cuts).toHaveLength(4);
    expect(source.trim).toEqual({ startMs: 0, endMs: 60_000 });
  });
});
