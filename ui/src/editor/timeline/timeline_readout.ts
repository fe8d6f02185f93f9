import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { edit_timeline_map, type EditTimelineMap, source_to_edited_ms } from '../../edit_model/tracks/edit_timeline';
import { clock_text } from '../preview/time_text';

/** The readout over the timeline: the playhead in edited time, the final length, and where it is in the source. */
export function timeline_readout(map: EditTimelineMap, playheadMs: number, draggedTrim: TimeRange | null, cuts: readonly TimeRange[]): { readonly text: string; readonly hint: string } {
  const final = draggedTrim === null ? map : edit_timeline_map(map.sourceDurationMs, cuts, draggedTrim);
  return {
    text: `${clock_text(source_to_edited_ms(map, playheadMs), true)} / ${clock_text(final.durationMs, true)} final`,
    hint: `Source ${clock_text(playheadMs, true)} of ${clock_text(map.sourceDurationMs, true)}`,
  };
}

/** The ruler's five marks: 0 %, 25 %, 50 %, 75 % and 100 % of the source. */
export function ruler_marks(durationMs: number): { readonly percent: number; readonly label: string }[] {
  // Short recordings need tenths to tell their marks apart.
  const tenths = durationMs < 60_000;
  return [0, 25, 50, 75, 100].map((percent) => ({ percent, label: clock_text((durationMs * percent) / 100, tenths) }));
}
