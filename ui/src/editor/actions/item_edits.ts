import type { TimeRange, WorkingEditState } from '../../edit_model/state/edit_state_types';
import { MAX_CUTS, normalize_cuts } from '../../edit_model/state/timed_normalize';
import type { EditorDocument, Selection } from '../shell/editor_document';

export const TOO_MANY_CUTS = 'This video already has the most cuts allowed';

type Timed = { readonly id: string } & TimeRange;

function retime<T extends Timed>(items: readonly T[], id: string, range: TimeRange): T[] {
  return items.map((item) => (item.id === id ? { ...item, startMs: range.startMs, endMs: range.endMs } : item));
}

/**
 * A cut over `range` added to the edit: overlapping cuts merge with it. Refused at the limit;
 * answers the id of the cut that now covers the range, to select it.
 */
export function add_cut(state: WorkingEditState, range: TimeRange, id: string, durationMs: number): { state: WorkingEditState; cutId: string } | { error: string } {
  const overlaps = state.cuts.some((cut) => cut.startMs <= range.endMs && range.startMs <= cut.endMs);
  if (!overlaps && state.cuts.length >= MAX_CUTS) return { error: TOO_MANY_CUTS };
  const cuts = normalize_cuts([...state.cuts, { id, ...range }], durationMs);
  const covering = cuts.find((cut) => cut.startMs <= range.startMs && range.endMs <= cut.endMs);
  return { state: { ...state, cuts }, cutId: covering?.id ?? id };
}

/** The document with one item of a fixed row (or a zoom) given a new range. */
export function move_item_range(document: EditorDocument, kind: Selection['kind'], id: string, range: TimeRange): EditorDocument {
  const state = document.editState;
  switch (kind) {
    case 'cut':
      return { ...document, editState: { ...state, cuts: retime(state.cuts, id, range) } };
    case 'zoom':
      return { ...document, zoomEffects: retime(document.zoomEffects, id, range) };
    case 'text':
      return { ...document, editState: { ...state, textOverlays: retime(state.textOverlays, id, range) } };
    case 'object':
      return { ...document, editState: { ...state, objects: retime(state.objects, id, range) } };
    case 'click':
      return { ...document, editState: { ...state, interactions: { ...state.interactions, clicks: retime(state.interactions.clicks, id, range) } } };
    case 'key':
      return { ...document, editState: { ...state, interactions: { ...state.interactions, keys: retime(state.interactions.keys, id, range) } } };
    case 'layout':
      return { ...document, editState: { ...state, layoutSegments: retime(state.layoutSegments ?? [], id, range) } };
    default:
      return document;
  }
}

/** The document without the selected item; a selection that names no item changes nothing. */
export function delete_selection(document: EditorDocument, selection: Selection): EditorDocument {
  const state = document.editState;
  const without = <T extends { readonly id: string }>(items: readonly T[]) => items.filter((item) => item.id !== selection.id);
  switch (selection.kind) {
    case 'cut':
      return { ...document, editState: { ...state, cuts: without(state.cuts) } };
    case 'zoom':
      return { ...document, zoomEffects: without(document.zoomEffects) };
    case 'text':
      return { ...document, editState: { ...state, textOverlays: without(state.textOverlays) } };
    case 'object':
      return { ...document, editState: { ...state, objects: without(state.objects) } };
    case 'click':
      return { ...document, editState: { ...state, interactions: { ...state.interactions, clicks: without(state.interactions.clicks) } } };
    case 'key':
      return { ...document, editState: { ...state, interactions: { ...state.interactions, keys: without(state.interactions.keys) } } };
    case 'layout':
      return { ...document, editState: { ...state, layoutSegments: without(state.layoutSegments ?? []) } };
    default:
      return document;
  }
}

/** Nudges an overlay item by `deltaMs`, kept inside the recording with its length. */
export function nudge_range(range: TimeRange, deltaMs: number, durationMs: number): TimeRange {
  const length = range.endMs - range.startMs;
  const startMs = Math.max(0, Math.min(durationMs - length, range.startMs + deltaMs));
  return { startMs, endMs: startMs + length };
}
