import { describe, expect, it } from 'vitest';
import type { LayoutSegment } from '../../edit_model/state/edit_state_types';
import { choose_layout_view, type ChosenView } from './layout_choice';

const seg = (id: string, startMs: number, endMs: number, view: LayoutSegment['view'] = 'camera'): LayoutSegment => ({ id, startMs, endMs, view });
const brief = (segments: readonly LayoutSegment[]) => segments.map((s) => `${s.id}:${s.startMs}-${s.endMs}:${s.view}`);

describe('choosing a camera view at the playhead', () => {
  const existing = [seg('a', 2000, 4000), seg('b', 6000, 8000, 'split')];
  it.each<[string, number, ChosenView, string[], string | null]>([
    ['runs to the next segment from a gap', 500, 'screen', ['n:500-2000:screen', 'a:2000-4000:camera', 'b:6000-8000:split'], 'n'],
    ['runs to the end after the last segment', 8500, 'camera', ['a:2000-4000:camera', 'b:6000-8000:split', 'n:8500-10000:camera'], 'n'],
    ['splits the segment the playhead is in', 3000, 'split', ['a:2000-3000:camera', 'n:3000-4000:split', 'b:6000-8000:split'], 'n'],
    ['changes a segment whole at its start', 2050, 'screen', ['a:2000-4000:screen', 'b:6000-8000:split'], 'a'],
    ['changes a segment whole near its end', 3950, 'screen', ['a:2000-4000:screen', 'b:6000-8000:split'], 'a'],
    ['keeps a segment already of that view', 3000, 'camera', ['a:2000-4000:camera', 'b:6000-8000:split'], 'a'],
    ['ends the segment for the overlay', 3000, 'both', ['a:2000-3000:camera', 'b:6000-8000:split'], null],
    ['removes a segment ended at its start', 2000, 'both', ['b:6000-8000:split'], null],
    ['leaves a gap alone for the overlay', 5000, 'both', ['a:2000-4000:camera', 'b:6000-8000:split'], null],
    ['makes nothing in a gap under 100 ms', 5950, 'screen', ['a:2000-4000:camera', 'b:6000-8000:split'], null],
  ])('%s', (_name, playhead, view, segments, selected) => {
    const choice = choose_layout_view(existing, playhead, 10_000, view, 'n');
    expect(brief(choice.segments)).toEqual(segments);
    expect(choice.selectedId).toBe(selected);
  });
});
