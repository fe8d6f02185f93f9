import type { OverlayObject } from '../../edit_model/state/edit_state_types';

/**
 * The objects with one object's depth swapped with its neighbour in drawing order (by zIndex, then
 * id): a step forward (+1) or backward (−1). At either end nothing changes.
 */
export function swap_depth(objects: readonly OverlayObject[], id: string, step: 1 | -1): readonly OverlayObject[] {
  const order = [...objects].sort((a, b) => a.zIndex - b.zIndex || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  const index = order.findIndex((object) => object.id === id);
  const neighbour = order[index + step];
  const self = order[index];
  if (self === undefined || neighbour === undefined) return objects;
  const [low, high] = [Math.min(self.zIndex, neighbour.zIndex), Math.max(self.zIndex, neighbour.zIndex)];
  // Equal depths are told apart by id; a swap then has to open a gap between them.
  const selfDepth = low === high ? (step === 1 ? high + 1 : low - 1) : neighbour.zIndex;
  const neighbourDepth = low === high ? low : self.zIndex;
  return objects.map((object) =>
    object.id === self.id ? { ...object, zIndex: Math.max(0, selfDepth) } : object.id === neighbour.id ? { ...object, zIndex: neighbourDepth } : object,
  );
}
