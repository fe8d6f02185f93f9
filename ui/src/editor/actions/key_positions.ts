import type { KeyItem } from '../model/state/edit_state_types';

/** Where all key badges can be put at once. */
export const KEY_POSITIONS = [
  { id: 'bottom', label: 'Bottom', x: 0.5, y: 0.88 },
  { id: 'bottomLeft', label: 'Bottom left', x: 0.2, y: 0.88 },
  { id: 'bottomRight', label: 'Bottom right', x: 0.8, y: 0.88 },
  { id: 'top', label: 'Top', x: 0.5, y: 0.12 },
] as const;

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
