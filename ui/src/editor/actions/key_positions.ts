import { KEY_POSITIONS } from '../../render/interaction_draw';
import type { KeyItem } from '../../edit_model/state/edit_state_types';

export type KeyPositionId = (typeof KEY_POSITIONS)[number]['id'];

/** Every key badge moved to one position; their times and labels stay. */
export function keys_placed_at(keys: readonly KeyItem[], position: KeyPositionId): KeyItem[] {
  const { x, y } = KEY_POSITIONS.find((entry) => entry.id === position)!;
  return keys.map((key) => ({ ...key, x, y }));
}

/** "Place all {n} key badge{s}". */
export function place_all_label(count: number): string {
  return `Place all ${count} key badge${count === 1 ? '' : 's'}`;
}
