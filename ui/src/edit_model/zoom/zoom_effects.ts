import { clamp, is_finite_number, is_record } from '../state/edit_values';

/** One zoom of the list kept beside the edit state (`zoomEffects`), in source time. */
export interface ZoomEffect {
  readonly id: string;
  readonly startMs: number;
  readonly endMs: number;
  /** The focus point, as fractions of the source frame. */
  readonly x: number;
  readonly y: number;
  readonly scale: number;
}

/**
 * The zooms the engine plays, sorted by start: entries with finite times that end after they
 * start, the focus read as clamp(0, 1, 0.5) and the scale as at least 1.
 */
export function read_zoom_effects(list: unknown): ZoomEffect[] {
  if (!Array.isArray(list)) return [];
  const zooms: ZoomEffect[] = [];
  for (const entry of list) {
    if (!is_record(entry) || !is_finite_number(entry.startMs) || !is_finite_number(entry.endMs) || entry.endMs <= entry.startMs) continue;
    zooms.push({
      id: typeof entry.id === 'string' ? entry.id : '',
      startMs: entry.startMs,
      endMs: entry.endMs,
      x: clamp(entry.x, 0, 1, 0.5),
      y: clamp(entry.y, 0, 1, 0.5),
      scale: Math.max(1, is_finite_number(entry.scale) ? entry.scale : 1),
    });
  }
  return zooms.sort((a, b) => a.startMs - b.startMs);
}

/** Ease-in-out-cubic over u limited to [0, 1]: every zoom and pan ramp uses it. */
export function ease_in_out_cubic(u: number): number {
  const v = u < 0 ? 0 : u > 1 ? 1 : u;
  return v < 0.5 ? 4 * v * v * v : 1 - (2 - 2 * v) ** 3 / 2;
}
