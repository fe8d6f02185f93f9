import type { Point } from '../../common/frame_paint';
import type { ReframeTrack } from './reframe_track';
import { ease_in_out_cubic } from './zoom_effects';

const PAN_MS = 650;
/** A target this close to the current one, as a share of the half window, does not move the view. */
const DEAD_ZONE = 0.6;
const SAME_POINT = 0.0001;
const MAX_CACHED_PATHS = 16;

/** The visible window as fractions of the source, and where its centre may go. */
export interface PanBounds {
  readonly width: number;
  readonly height: number;
  readonly minX: number;
  readonly maxX: number;
  readonly minY: number;
  readonly maxY: number;
}

export interface Pan {
  readonly startMs: number;
  readonly from: Point;
  readonly to: Point;
}

export interface PanPath {
  readonly initial: Point;
  readonly pans: readonly Pan[];
}

function limit_axis(value: number, min: number, max: number): number {
  if (min > max) return (min + max) / 2;
  return value < min ? min : value > max ? max : value;
}

function pan_at(pan: Pan, t: number): Point {
  const e = ease_in_out_cubic((t - pan.startMs) / PAN_MS);
  return { x: pan.from.x + (pan.to.x - pan.from.x) * e, y: pan.from.y + (pan.to.y - pan.from.y) * e };
}

function compute_pan_path(track: ReframeTrack, bounds: PanBounds): PanPath {
  const clamp_point = (p: Point): Point => ({ x: limit_axis(p.x, bounds.minX, bounds.maxX), y: limit_axis(p.y, bounds.minY, bounds.maxY) });
  const first = track.events[0];
  const initial = clamp_point(first !== undefined && first.time <= 1000 ? first.point : { x: 0.5, y: 0.5 });
  let current = initial;
  let holdUntil = -Infinity;
  const pans: Pan[] = [];
  for (const event of track.events) {
    const follows = event.kind !== 'zoom';
    if (follows && event.time < holdUntil) continue;
    const target = clamp_point(event.point);
    if (
      follows &&
      Math.abs(target.x - current.x) <= (DEAD_ZONE * bounds.width) / 2 &&
      Math.abs(target.y - current.y) <= (DEAD_ZONE * bounds.height) / 2
    ) {
      continue;
    }
    if (event.kind === 'zoom') holdUntil = Math.max(holdUntil, event.endMs);
    if (Math.abs(target.x - current.x) <= SAME_POINT && Math.abs(target.y - current.y) <= SAME_POINT) continue;
    const previous = pans[pans.length - 1];
    const startMs = previous === undefined ? event.time : Math.max(event.time, previous.startMs);
    pans.push({ startMs, from: previous === undefined ? current : pan_at(previous, startMs), to: target });
    current = target;
  }
  return { initial, pans };
}

/**
 * How the reframed view moves: it starts on the first event near the start, follows clicks and
 * the cursor when they leave the dead zone, holds still while a zoom runs and goes to each zoom's
 * focus. Worked out once per track and bounds.
 */
export function pan_path(track: ReframeTrack, bounds: PanBounds): PanPath {
  const key = [bounds.width, bounds.height, bounds.minX, bounds.maxX, bounds.minY, bounds.maxY].map((v) => v.toFixed(4)).join(',');
  const cached = track.panPaths.get(key) as PanPath | undefined;
  if (cached !== undefined) return cached;
  const path = compute_pan_path(track, bounds);
  if (track.panPaths.size >= MAX_CACHED_PATHS) track.panPaths.clear();
  track.panPaths.set(key, path);
  return path;
}

/** The centre of the view at source time t. */
export function pan_position(path: PanPath, t: number): Point {
  const { pans } = path;
  if (pans.length === 0 || t < pans[0]!.startMs) return path.initial;
  let low = 0;
  let high = pans.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (pans[middle]!.startMs <= t) low = middle;
    else high = middle - 1;
  }
  return pan_at(pans[low]!, t);
}
