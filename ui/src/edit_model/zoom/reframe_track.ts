import type { Point } from '../../common/frame_paint';
import type { ClickItem } from '../state/edit_state_types';
import { clamp, is_finite_number } from '../state/edit_values';
import { read_zoom_effects } from './zoom_effects';

/** The pan reaches a click as it happens. */
const CLICK_LEAD_MS = 650;
const CURSOR_STEP_MS = 200;
const CURSOR_WINDOW_MS = 600;
const MAX_CURSOR_POINTS = 20_000;

export type ReframeEvent =
  | { readonly kind: 'zoom'; readonly time: number; readonly point: Point; readonly endMs: number }
  | { readonly kind: 'click'; readonly time: number; readonly point: Point }
  | { readonly kind: 'cursor'; readonly time: number; readonly point: Point };

export interface TrackZoom {
  readonly startMs: number;
  readonly endMs: number;
  readonly scale: number;
}

/** What a reframed render follows: events in time order and the zooms, per rendering job. */
export interface ReframeTrack {
  readonly events: readonly ReframeEvent[];
  readonly zooms: readonly TrackZoom[];
  /** Pan paths already worked out for this track, by their bounds (see `pan_path`). */
  readonly panPaths: Map<string, unknown>;
}

const EVENT_ORDER = { zoom: 0, click: 1, cursor: 2 } as const;

/** The cursor track averaged over 600 ms windows every 200 ms, at most 20000 points. */
export function smooth_cursor(samples: unknown): ReframeEvent[] {
  const valid = (Array.isArray(samples) ? samples : [])
    .filter(
      (sample): sample is [number, number, number] =>
        Array.isArray(sample) &&
        is_finite_number(sample[0]) &&
        is_finite_number(sample[1]) &&
        is_finite_number(sample[2]) &&
        sample[1] >= 0 &&
        sample[1] <= 1 &&
        sample[2] >= 0 &&
        sample[2] <= 1,
    )
    .sort((a, b) => a[0] - b[0]);
  const first = valid[0];
  const last = valid[valid.length - 1];
  if (first === undefined || last === undefined) return [];
  const events: ReframeEvent[] = [];
  let from = 0;
  let to = 0;
  let sumX = 0;
  let sumY = 0;
  for (let step = Math.max(0, first[0]); step <= last[0] && events.length < MAX_CURSOR_POINTS; step += CURSOR_STEP_MS) {
    // A sliding window over the sorted samples: (step - 600, step].
    while (to < valid.length && valid[to]![0] <= step) {
      sumX += valid[to]![1];
      sumY += valid[to]![2];
      to += 1;
    }
    while (from < to && valid[from]![0] <= step - CURSOR_WINDOW_MS) {
      sumX -= valid[from]![1];
      sumY -= valid[from]![2];
      from += 1;
    }
    const count = to - from;
    if (count > 0) events.push({ kind: 'cursor', time: step, point: { x: sumX / count, y: sumY / count } });
  }
  return events;
}

export function build_reframe_track(
  clicks: readonly Pick<ClickItem, 'startMs' | 'x' | 'y'>[],
  cursor_samples: unknown,
  zoom_effects: unknown,
): ReframeTrack {
  const zooms = read_zoom_effects(zoom_effects);
  const events: ReframeEvent[] = [
    ...zooms.map((zoom) => ({ kind: 'zoom' as const, time: zoom.startMs, point: { x: zoom.x, y: zoom.y }, endMs: zoom.endMs })),
    ...clicks.map((click) => ({
      kind: 'click' as const,
      time: click.startMs - CLICK_LEAD_MS,
      point: { x: clamp(click.x, 0, 1, 0.5), y: clamp(click.y, 0, 1, 0.5) },
    })),
    ...smooth_cursor(cursor_samples),
  ];
  events.sort((a, b) => a.time - b.time || EVENT_ORDER[a.kind] - EVENT_ORDER[b.kind]);
  return {
    events,
    zooms: zooms.map(({ startMs, endMs, scale }) => ({ startMs, endMs, scale })),
    panPaths: new Map(),
  };
}
