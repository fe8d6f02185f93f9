import { RECORDING_FRAME_MS } from '../../edit_model/overlays/playhead_range';
import type { EditTimelineMap } from '../../edit_model/tracks/edit_timeline';

/** How close to the end (ms) counts as the end, both for stopping and for starting over. */
export const END_TOLERANCE_MS = 0.5;
export const RESTART_WINDOW_MS = 50;

export type PlaybackStep =
  | { readonly kind: 'none' }
  | { readonly kind: 'jump'; readonly toMs: number }
  | { readonly kind: 'stop'; readonly atMs: number };

const NONE: PlaybackStep = { kind: 'none' };

/**
 * What playing must do at source time `t` to play the edit rather than the recording: jump over a
 * removed range it has entered, or stop at the end of the last kept range.
 */
export function playback_step(map: EditTimelineMap, t: number): PlaybackStep {
  const { ranges } = map;
  const first = ranges[0];
  const last = ranges[ranges.length - 1];
  if (first === undefined || last === undefined) return { kind: 'stop', atMs: map.trim.startMs };
  if (t >= last.endMs - END_TOLERANCE_MS) return { kind: 'stop', atMs: last.endMs };
  if (t < first.startMs) return { kind: 'jump', toMs: first.startMs };
  for (let index = 0; index + 1 < ranges.length; index += 1) {
    const kept = ranges[index]!;
    const next = ranges[index + 1]!;
    if (t >= kept.endMs && t < next.startMs) return { kind: 'jump', toMs: next.startMs };
  }
  return NONE;
}

/**
 * The time whose overlays the preview draws with the picture at source time `t`. Playback rests on
 * the trim end once it played there, which is past the last frame the edit keeps: there the
 * overlays of that last kept frame show, as the export's last frame has them, instead of none.
 */
export function overlay_time(map: EditTimelineMap, t: number): number {
  const last = map.ranges[map.ranges.length - 1];
  if (last === undefined || Math.abs(t - last.endMs) > END_TOLERANCE_MS) return t;
  return Math.max(last.startMs, last.endMs - RECORDING_FRAME_MS);
}

/** Where playback starts from `t`: at the end (or once ended) it starts over at the first kept time. */
export function play_start_ms(map: EditTimelineMap, t: number, ended: boolean): number {
  const first = map.ranges[0];
  const last = map.ranges[map.ranges.length - 1];
  if (first === undefined || last === undefined) return map.trim.startMs;
  if (ended || t >= last.endMs - RESTART_WINDOW_MS) return first.startMs;
  const step = playback_step(map, t);
  return step.kind === 'jump' ? step.toMs : t;
}

/** The playhead moved by `deltaMs` of edited time, mapped back to source time, skipping removed ranges. */
export function nudge_playhead_ms(map: EditTimelineMap, t: number, deltaMs: number, toEdited: (t: number) => number, toSource: (t: number, direction: 'forward' | 'backward') => number): number {
  const edited = Math.max(0, Math.min(map.durationMs, toEdited(t) + deltaMs));
  return toSource(edited, deltaMs >= 0 ? 'forward' : 'backward');
}
