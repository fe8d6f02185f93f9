// Reordering articles inside a section by dragging one onto another.

export type DropHalf = 'before' | 'after';

/** The half of a row the pointer is over: its upper or lower half in a list, its left or right half in the grid. */
export function drop_half(box: { readonly left: number; readonly top: number; readonly width: number; readonly height: number }, point: { readonly x: number; readonly y: number }, grid: boolean): DropHalf {
  return grid ? (point.x < box.left + box.width / 2 ? 'before' : 'after') : point.y < box.top + box.height / 2 ? 'before' : 'after';
}

/**
 * The section's order once `movedId` is dropped on a half of `targetId`, and the id it goes before
 * (null for last); undefined when the order would not change or either article is not in the section.
 */
export function article_drop(ids: readonly string[], movedId: string, targetId: string, half: DropHalf): { readonly ids: readonly string[]; readonly beforeId: string | null } | undefined {
  if (movedId === targetId || !ids.includes(movedId)) return undefined;
  const others = ids.filter((id) => id !== movedId);
  const target = others.indexOf(targetId);
  if (target < 0) return undefined;
  const at = half === 'before' ? target : target + 1;
  const order = [...others.slice(0, at), movedId, ...others.slice(at)];
  if (order.every((id, i) => id === ids[i])) return undefined;
  return { ids: order, beforeId: others[at] ?? null };
}
