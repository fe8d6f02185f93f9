import { limit } from '../../../edit_model/state/edit_values';
import { STANDARD_FRAME_RATES, type FrameRateSetting } from './export_formats';

/** A measured rate: the nearest standard rate when within 8 % of it, else rounded; kept to 15..60. */
export function snap_frame_rate(measured: number): number {
  const nearest = STANDARD_FRAME_RATES.reduce((best, rate) => (Math.abs(rate - measured) < Math.abs(best - measured) ? rate : best));
  const snapped = Math.abs(nearest - measured) <= nearest * 0.08 ? nearest : Math.round(measured);
  return limit(snapped, 15, 60);
}

/**
 * The rate of a run of frame presentation times (ms): the gaps between 2 and 200 ms, sorted, give
 * the rate at their 25th percentile; null with fewer than 3 such gaps.
 */
export function measured_frame_rate(times: readonly number[]): number | null {
  const gaps: number[] = [];
  for (let index = 1; index < times.length; index += 1) {
    const gap = times[index]! - times[index - 1]!;
    if (gap >= 2 && gap <= 200) gaps.push(gap);
  }
  if (gaps.length < 3) return null;
  gaps.sort((a, b) => a - b);
  return 1000 / gaps[Math.floor((gaps.length - 1) * 0.25)]!;
}

/** The rate a direct encoding runs at, from an explicit rate, the setting, or the source's measured rate. */
export function direct_frame_rate(options: { readonly fps?: number; readonly frameRate?: FrameRateSetting; readonly measured?: number | null }): number {
  if (options.fps !== undefined && Number.isFinite(options.fps)) return limit(Math.round(options.fps), 15, 60);
  if (options.frameRate === 60 || options.frameRate === 30) return options.frameRate;
  const source = options.measured !== undefined && options.measured !== null ? snap_frame_rate(options.measured) : 30;
  return Math.max(30, source);
}

/** The rate of a real-time recording. */
export function recording_frame_rate(fps: number | undefined): number {
  return limit(Math.round(fps ?? 30), 15, 30);
}
