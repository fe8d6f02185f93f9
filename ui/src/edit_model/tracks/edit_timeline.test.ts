import { describe, expect, it } from 'vitest';
import { edit_timeline_map, edited_to_source_ms, next_cut_after, snap_to_kept_ms, source_to_edited_ms } from './edit_timeline';

// Kept: [1000, 3000) → 0..2000, [5000, 8000) → 2000..5000 (trim 1000..8000, one cut 3000..5000).
const map = edit_timeline_map(10000, [{ id: 'c', startMs: 3000, endMs: 5000 }, { id: 'nan', startMs: NaN, endMs: 1 }], { startMs: 1000, endMs: 8000 });

describe('edit_timeline_map', () => {
  it('lays the kept ranges end to end', () => {
    expect(map.durationMs).toBe(5000);
    expect(map.ranges).toEqual([
      { startMs: 1000, endMs: 3000, editedStartMs: 0, editedEndMs: 2000 },
      { startMs: 5000, endMs: 8000, editedStartMs: 2000, editedEndMs: 5000 },
    ]);
  });

  it.each([
    [0, 0],
    [1500, 500],
    [3000, 2000],
    [4000, 2000],
    [6000, 3000],
    [9000, 5000],
  ])('source %d is edited %d', (source, edited) => {
    expect(source_to_edited_ms(map, source)).toBe(edited);
  });

  it.each([
    [500, 'forward', 1500],
    [2000, 'forward', 5000],
    [2000, 'backward', 3000],
    [5000, 'forward', 8000],
    [-1, 'forward', 1000],
  ] as const)('edited %d (%s) is source %d', (edited, direction, source) => {
    expect(edited_to_source_ms(map, edited, direction)).toBe(source);
  });

  it.each([
    [2000, 'backward', 2000],
    [3500, 'backward', 3000],
    [3500, 'forward', 5000],
    [3900, 'nearest', 3000],
    [4000, 'nearest', 5000],
    [500, 'backward', 1000],
    [9000, 'forward', 8000],
  ] as const)('snaps %d %s to %d', (t, direction, snapped) => {
    expect(snap_to_kept_ms(map, t, direction)).toBe(snapped);
  });

  it('finds the next removed stretch and whether it ends the edit', () => {
    expect(next_cut_after(map, 1500)).toEqual({ startMs: 3000, endMs: 5000, terminal: false });
    expect(next_cut_after(map, 3000)).toEqual({ startMs: 8000, endMs: 8000, terminal: true });
    expect(next_cut_after(map, 8000)).toBeNull();
  });

  it('keeps nothing of a recording without a duration', () => {
    const empty = edit_timeline_map(undefined, [], null);
    expect([empty.durationMs, empty.ranges]).toEqual([0, []]);
    expect(edited_to_source_ms(empty, 100)).toBe(0);
  });
});
