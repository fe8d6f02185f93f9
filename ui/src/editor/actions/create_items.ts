import type { OverlayGroup, TimeRange, WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { EditorDocument, Selection } from '../shell/editor_document';
import { new_click, new_item_id, new_key, new_object, new_text, playhead_bounds, type Point, with_click, with_key, with_object, with_text } from './new_items';

export type CreatableKind = OverlayGroup | 'zoom' | 'layout';

export interface CreatedItem {
  readonly document: EditorDocument;
  readonly selection: Selection;
}

/**
 * An item of `kind` made over `range` (a dragged range, a drop or Enter on a row) with the
 * defaults of a new item; `at` is a point of the picture for drops on the preview.
 */
export function create_over_range(document: EditorDocument, kind: CreatableKind, range: TimeRange, durationMs: number, at: Point | null = null, id = new_item_id(kind)): CreatedItem {
  const state = document.editState;
  const bounds = playhead_bounds(state, durationMs);
  const timed = <T extends TimeRange>(item: T): T => ({ ...item, startMs: range.startMs, endMs: range.endMs });
  const edit = (editState: WorkingEditState, selection: Selection): CreatedItem => ({ document: { ...document, editState }, selection });
  switch (kind) {
    case 'text':
      return edit(with_text(state, timed(new_text(id, range.startMs, bounds, at))), { kind: 'text', id });
    case 'object':
      return edit(with_object(state, timed(new_object(id, 'rectangle', range.startMs, bounds, at, state.objects))), { kind: 'object', id });
    case 'click':
      return edit(with_click(state, timed(new_click(id, range.startMs, bounds, at ?? { x: 0.5, y: 0.5 }))), { kind: 'click', id });
    case 'key':
      return edit(with_key(state, timed(new_key(id, range.startMs, bounds, at))), { kind: 'key', id });
    case 'zoom':
      return {
        document: { ...document, zoomEffects: [...document.zoomEffects, { id, ...range, x: at?.x ?? 0.5, y: at?.y ?? 0.5, scale: 2 }] },
        selection: { kind: 'zoom', id },
      };
    case 'layout':
      return edit({ ...state, layoutSegments: [...(state.layoutSegments ?? []), { id, ...range, view: 'camera' }] }, { kind: 'layout', id });
  }
}
