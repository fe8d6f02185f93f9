import type { OverlayObject } from '../state/edit_state_types';

/** The drawing order of a new object: one above the highest, from 0 to 100. */
export function top_z_index(objects: readonly OverlayObject[]): number {
  const highest = objects.reduce((top, object) => Math.max(top, object.zIndex), -1);
  return Math.min(100, Math.max(0, Math.round(highest) + 1));
}
