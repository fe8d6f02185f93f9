/** The Insert tiles that can be dragged onto the preview or the timeline. */
export const DRAGGABLE_TILES = ['text', 'objects', 'clicks', 'keys', 'pictures', 'gifs', 'video-overlays'] as const;
export type DraggableTile = (typeof DRAGGABLE_TILES)[number];

const PREFIX = 'application/x-vantorix-insert-';

export function insert_drag_type(tile: DraggableTile): string {
  return `${PREFIX}${tile}`;
}

/** The tile a drag carries, read from its data types (their values are hidden until the drop). */
export function insert_tile_of(types: readonly string[]): DraggableTile | null {
  for (const type of types) {
    const tile = type.startsWith(PREFIX) ? type.slice(PREFIX.length) : '';
    if ((DRAGGABLE_TILES as readonly string[]).includes(tile)) return tile as DraggableTile;
  }
  return null;
}

/** Default lengths of dropped items, capped at the recording's length. */
export const DROP_LENGTH_MS: Readonly<Record<'text' | 'objects' | 'clicks' | 'keys', number>> = { text: 3000, objects: 3000, clicks: 800, keys: 2000 };

/** The range of an item dropped at `timeMs`: it starts there, moved left so that its length fits. */
export function dropped_range(timeMs: number, lengthMs: number, durationMs: number): { readonly startMs: number; readonly endMs: number } {
  const length = Math.min(lengthMs, durationMs);
  const startMs = Math.max(0, Math.min(Math.round(timeMs), durationMs - length));
  return { startMs, endMs: startMs + length };
}
