import type { TimeRange } from '../../edit_model/state/edit_state_types';
import type { EditTimelineMap } from '../../edit_model/tracks/edit_timeline';
import { source_to_edited_ms } from '../../edit_model/tracks/edit_timeline';
import { clip_media_time } from '../export/mix/mix_gain';
import type { MixClip } from '../export/mix/mix_plan';
import { peak_at, type Peaks } from '../export/mix/peaks';

/** A waveform bar every this many px of the clip's box. */
export const WAVEFORM_STEP_PX = 2;
/** How strongly the bars show over the clip, in its role's colour. */
export const WAVEFORM_OPACITY = 0.55;
/** The quietest level a bar shows, in dB below full scale: bars are drawn on a level scale, as ears hear. */
const WAVEFORM_FLOOR_DB = 48;

/** A bar's height (0..1) for a peak (0..1): full scale at the top, the floor and below at nothing. */
export function bar_height(peak: number): number {
  if (!(peak > 0)) return 0;
  return Math.min(1, Math.max(0, 1 + (20 * Math.log10(peak)) / WAVEFORM_FLOOR_DB));
}

/**
 * The waveform of a clip laid over its box on the timeline, one peak per column: each
 * column's moment of the recording, mapped into the edit and on into the clip's media (trimmed
 * and looped as the mix plays it), as the peak there (0..1). Removed moments and moments the clip
 * is silent are 0.
 */
export function waveform_peaks(peaks: Peaks, clip: MixClip, map: EditTimelineMap, box: TimeRange, columns: number): Float32Array {
  const columnPeaks = new Float32Array(Math.max(0, columns));
  const span = box.endMs - box.startMs;
  for (let column = 0; column < columnPeaks.length; column += 1) {
    const t = box.startMs + ((column + 0.5) / columnPeaks.length) * span;
    if (!map.ranges.some((range) => range.startMs <= t && t < range.endMs)) continue;
    const media = clip_media_time(clip, source_to_edited_ms(map, t));
    columnPeaks[column] = media === null ? 0 : peak_at(peaks, media);
  }
  return columnPeaks;
}
