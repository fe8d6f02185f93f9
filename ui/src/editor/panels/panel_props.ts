import type { TimeRange, WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { ZoomEffect } from '../../edit_model/zoom/zoom_effects';
import type { Placement } from '../preview/placement';
import type { EditorDocument, Selection } from '../shell/editor_document';

/** What every side panel gets of the editor: the document, the playhead and the ways to change them. */
export interface PanelProps {
  readonly document: EditorDocument;
  readonly durationMs: number;
  readonly selection: Selection | null;
  /** The playhead in source ms, read when asked. */
  readonly playheadMs: () => number;
  readonly update: (change: (state: WorkingEditState) => WorkingEditState) => void;
  readonly updateZooms: (change: (zooms: readonly ZoomEffect[]) => readonly ZoomEffect[]) => void;
  readonly select: (selection: Selection | null) => void;
  readonly seek: (ms: number) => void;
  /** The point the preview waits for, if any; starting one replaces it, null cancels it. */
  readonly placement: Placement | null;
  readonly startPlacement: (placement: Placement | null, notice?: string) => void;
}

/** The item of a list the selection names, when the selection is of that kind. */
export function selected_item<T extends { readonly id: string }>(items: readonly T[], selection: Selection | null, kind: Selection['kind']): T | null {
  return selection?.kind === kind ? (items.find((item) => item.id === selection.id) ?? null) : null;
}

/** Replaces one item of a list by id. */
export function replace_item<T extends { readonly id: string }>(items: readonly T[], id: string, patch: Partial<T>): T[] {
  return items.map((item) => (item.id === id ? { ...item, ...patch } : item));
}

/**
 * After an item was made at the playhead: where the trimmed range put it elsewhere (the playhead
 * lay in a removed part), the playhead moves onto it, so what was added shows.
 */
export function show_new_item(item: TimeRange, playheadMs: number, seek: (ms: number) => void): void {
  if (item.startMs !== playheadMs) seek(item.startMs);
}
