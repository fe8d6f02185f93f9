import { describe, expect, it } from 'vitest';
import { limits_state } from './limits_state';

// The benchmark only means something while its state really is at every limit.
describe('the benchmark state', () => {
  it('holds every list at its limit after normalising', () => {
    const state = limits_state();
    expect([state.cuts.length, state.textOverlays.length, state.objects.length]).toEqual([100, 100, 100]);
    expect([state.interactions.clicks.length, state.interactions.keys.length]).toEqual([200, 1000]);
    expect([state.layoutSegments?.length, state.cameraSilence?.ranges.length, state.transitions?.cuts?.length]).toEqual([100, 500, 100]);
    expect(state.audioMix?.ducking?.speech?.length).toBe(2000);
    const tracks = state.timeline?.tracks ?? [];
    expect(tracks.filter((track) => track.type === 'overlay')).toHaveLength(20);
    expect(tracks.flatMap((track) => (track.type === 'audio' ? track.items : []))).toHaveLength(200);
    expect(Object.keys(state.timeline?.placement ?? {})).toHaveLength(1100);
  });
});
