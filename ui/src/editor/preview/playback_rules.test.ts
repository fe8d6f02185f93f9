import { describe, expect, it } from 'vitest';
import { edit_timeline_map, edited_to_source_ms, source_to_edited_ms } from '../../edit_model/tracks/edit_timeline';
import { nudge_playhead_ms, overlay_time, play_start_ms, playback_step } from './playback_rules';

// Kept: [1000, 3000) and [5000, 8000); removed: before 1000, 3000..5000 and from 8000.
const map = edit_timeline_map(10_000, [{ id: 'c', startMs: 3000, endMs: 5000 }], { startMs: 1000, endMs: 8000 });

describe('playing the edit', () => {
  it.each([
    { t: 500, step: { kind: 'jump', toMs: 1000 } },
    { t: 2000, step: { kind: 'none' } },
    { t: 3000, step: { kind: 'jump', toMs: 5000 } },
    { t: 3016, step: { kind: 'jump', toMs: 5000 } },
    { t: 5000, step: { kind: 'none' } },
    { t: 7999.6, step: { kind: 'stop', atMs: 8000 } },
    { t: 9500, step: { kind: 'stop', atMs: 8000 } },
  ])('at $t ms: $step.kind', ({ t, step }) => {
    expect(playback_step(map, t)).toEqual(step);
  });

  it.each([
    { name: 'resting on the trim end shows the last kept frame', t: 8000, shown: 7966 },
    { name: 'inside a kept range shows the time itself', t: 7900, shown: 7900 },
    { name: 'past the trim end shows the time itself (nothing is drawn there)', t: 9000, shown: 9000 },
    { name: 'at the end of a cut range shows the time itself', t: 3000, shown: 3000 },
  ])('overlays $name', ({ t, shown }) => {
    expect(overlay_time(map, t)).toBe(shown);
    expect(playback_step(map, overlay_time(map, t)).kind === 'none').toBe(t !== 9000 && t !== 3000);
  });

  it('stops at once for an edit that keeps nothing', () => {
    const empty = edit_timeline_map(0, [], null);
    expect(playback_step(empty, 0).kind).toBe('stop');
  });

  it.each([
    { t: 8000, ended: false, start: 1000 },
    { t: 7960, ended: false, start: 1000 },
    { t: 7900, ended: false, start: 7900 },
    { t: 2000, ended: true, start: 1000 },
    { t: 4000, ended: false, start: 5000 },
  ])('starting from $t ms (ended $ended) plays from $start', ({ t, ended, start }) => {
    expect(play_start_ms(map, t, ended)).toBe(start);
  });

  it.each([
    { t: 2500, delta: 1000, to: 5500 },
    { t: 5500, delta: -1000, to: 2500 },
    { t: 2000, delta: 1000, to: 5000 },
    { t: 7500, delta: 5000, to: 8000 },
    { t: 1500, delta: -5000, to: 1000 },
  ])('moves the playhead from $t by $delta ms of edited time to $to', ({ t, delta, to }) => {
    const moved = nudge_playhead_ms(map, t, delta, (value) => source_to_edited_ms(map, value), (value, direction) => edited_to_source_ms(map, value, direction));
    expect(moved).toBe(to);
  });
});
