import type { ReframeTrack } from './reframe_track';
import { ease_in_out_cubic } from './zoom_effects';

const MAX_RAMP_MS = 450;
/** Zooms this close together chain: the next one starts from this one's scale. */
const CHAIN_GAP_MS = 60;

/** The magnification at source time t: ramps in and out, chained between zooms that touch. */
export function zoom_scale(track: Pick<ReframeTrack, 'zooms'>, t: number): number {
  const { zooms } = track;
  const index = zooms.findIndex((zoom) => zoom.startMs <= t && t < zoom.endMs);
  const zoom = zooms[index];
  if (zoom === undefined) return 1;
  const ramp = Math.min(MAX_RAMP_MS, (zoom.endMs - zoom.startMs) / 2);
  const progress = (u: number) => (ramp <= 0 ? 1 : ease_in_out_cubic(u / ramp));
  const previous = zooms[index - 1];
  const from = previous !== undefined && zoom.startMs - previous.endMs <= CHAIN_GAP_MS ? previous.scale : 1;
  let scale = from + (zoom.scale - from) * progress(t - zoom.startMs);
  const next = zooms[index + 1];
  if (next === undefined || next.startMs - zoom.endMs > CHAIN_GAP_MS) scale = 1 + (scale - 1) * progress(zoom.endMs - t);
  return Math.max(1, scale);
}
