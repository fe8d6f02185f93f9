import { normalize_edit_state } from '../state/edit_state_normalize';
import type { TimeRange, WorkingEditState } from '../state/edit_state_types';
import type { ZoomEffect } from '../zoom/zoom_effects';
import type { ClipRange } from './version_rules';

function overlaps(item: TimeRange, range: ClipRange): boolean {
  return item.endMs > range.startMs && item.startMs < range.endMs;
}

/**
 * The edit of a clip cut from `state`: the same look, trimmed to the range, keeping only the cuts,
 * overlays, objects, clicks, keys, layout segments and zoom effects that overlap it.
 */
export function clip_edit(
  state: WorkingEditState,
  zoomEffects: readonly ZoomEffect[],
  range: ClipRange,
  durationMs: number,
  hasCameraLayer: boolean,
): { readonly editState: WorkingEditState; readonly zoomEffects: readonly ZoomEffect[] } {
  const copy = normalize_edit_state(structuredClone(state), durationMs, hasCameraLayer);
  const keep = <T extends TimeRange>(items: readonly T[]) => items.filter((item) => overlaps(item, range));
  const clipped: WorkingEditState = {
    ...copy,
    trim: { startMs: range.startMs, endMs: range.endMs },
    cuts: keep(copy.cuts),
    textOverlays: keep(copy.textOverlays),
    objects: keep(copy.objects),
    interactions: { ...copy.interactions, clicks: keep(copy.interactions.clicks), keys: keep(copy.interactions.keys) },
    ...(copy.layoutSegments === undefined ? {} : { layoutSegments: keep(copy.layoutSegments) }),
  };
  return {
    editState: normalize_edit_state(clipped, durationMs, hasCameraLayer),
    zoomEffects: zoomEffects.filter((effect) => overlaps(effect, range)).map((effect) => ({ ...effect })),
  };
}
