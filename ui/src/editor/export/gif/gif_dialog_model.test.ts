import { describe, expect, it } from 'vitest';
import { default_edit_state } from '../../../edit_model/state/initial_edit';
import type { WorkingEditState } from '../../../edit_model/state/edit_state_types';
import { edit_timeline_map } from '../../../edit_model/tracks/edit_timeline';
import { gif_dialog_file_name, gif_footer, gif_part_edit, gif_range, GIF_RANGE_ERROR, initial_gif_range } from './gif_dialog_model';

describe('GIF dialog', () => {
  it.each([
    [20_000, 3000, { mode: 'whole', from: '3.0', to: '8.0' }],
    [20_000, 19_800, { mode: 'whole', from: '19.0', to: '20.0' }],
    [45_000, -50, { mode: 'part', from: '0.0', to: '5.0' }],
    [30_001, 12_345, { mode: 'part', from: '12.3', to: '17.3' }],
    [600, 400, { mode: 'whole', from: '0.0', to: '0.6' }],
  ])('opens a %i ms edit with the playhead at %i ms as %j', (length, playhead, expected) => {
    expect(initial_gif_range(length, playhead)).toEqual(expected);
  });

  it.each([
    ['whole', '', '', 20_000, { startMs: 0, endMs: 20_000, lengthMs: 20_000 }],
    ['part', '2', '4.5', 20_000, { startMs: 2000, endMs: 4500, lengthMs: 2500 }],
    ['part', '2', '2.1', 20_000, GIF_RANGE_ERROR],
    ['part', '4', '2', 20_000, GIF_RANGE_ERROR],
    ['part', '-1', '2', 20_000, GIF_RANGE_ERROR],
    ['part', '10', '21', 20_000, GIF_RANGE_ERROR],
    ['part', 'abc', '3', 20_000, GIF_RANGE_ERROR],
    ['part', '', '3', 20_000, GIF_RANGE_ERROR],
    ['part', '0', '300', 400_000, { startMs: 0, endMs: 300_000, lengthMs: 300_000 }],
    ['part', '0', '300.1', 400_000, GIF_RANGE_ERROR],
    ['whole', '', '', 150, GIF_RANGE_ERROR],
  ] as const)('a %s range from %j to %j of %i ms gives %j', (mode, from, to, length, expected) => {
    expect(gif_range(mode, from, to, length)).toEqual(typeof expected === 'string' ? { error: expected } : expected);
  });

  it('names the file and counts its frames', () => {
    expect(gif_dialog_file_name('Demo: Q3', { startMs: 0, endMs: 8000 }, 8000)).toBe('Demo-Q3.gif');
    expect(gif_dialog_file_name('Demo', { startMs: 2400, endMs: 5600 }, 8000)).toBe('Demo-2s-6s.gif');
    expect(gif_footer(2000, 15, 800, 'Project folder')).toBe('30 frames · up to 800px wide · saved to project folder');
  });

  it('turns a part of the finished video into a trim over the source, cuts kept', () => {
    const edit: WorkingEditState = { ...default_edit_state('screen', null, 10_000), trim: { startMs: 1000, endMs: 9000 }, cuts: [{ id: 'c1', startMs: 3000, endMs: 5000 }] };
    // Finished: 1–3 s of the source is 0–2 s, 5–9 s is 2–6 s.
    const part = gif_part_edit(edit, 10_000, { startMs: 1500, endMs: 4000 });
    expect(part.trim).toEqual({ startMs: 2500, endMs: 7000 });
    expect(edit_timeline_map(10_000, part.cuts, part.trim).durationMs).toBe(2500);
    // A part that ends where the cut begins stops there rather than running on after it.
    expect(gif_part_edit(edit, 10_000, { startMs: 0, endMs: 2000 }).trim).toEqual({ startMs: 1000, endMs: 3000 });
    expect(gif_part_edit(edit, 10_000, { startMs: 0, endMs: 6000 })).toBe(edit);
  });
});
