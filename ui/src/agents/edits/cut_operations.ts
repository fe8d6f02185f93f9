// Cuts and the trim: source ranges left out of playback. Later times never shift.
import type { Cut } from '../../edit_model/state/edit_state_types';
import { merge_cuts, MIN_CUT_MS } from '../../edit_model/transcript/transcript_words';
import { range_text, read_item_id, read_range, type OperationInput } from './edit_arguments';
import { McpEditError } from './edit_error';
import { with_state, type EditContext, type EditOperation, type WorkingEdit } from './edit_operation';

/** Replaces the item with the same id in place, else appends it. */
export function upsert<T extends { readonly id: string }>(items: readonly T[], item: T): T[] {
  const index = items.findIndex((entry) => entry.id === item.id);
  return index < 0 ? [...items, item] : items.map((entry, at) => (at === index ? item : entry));
}

/** The list without the item of that id; refused with "No {what} with id" when there is none. */
export function remove_by_id<T extends { readonly id: string }>(items: readonly T[], id: string, what: string): T[] {
  if (!items.some((item) => item.id === id)) throw new McpEditError(`No ${what} with id "${id}"`);
  return items.filter((item) => item.id !== id);
}

/** The merged cut that covers a range, for the result's id. */
function covering(cuts: readonly Cut[], range: { readonly startMs: number; readonly endMs: number }): Cut | undefined {
  return cuts.find((cut) => cut.startMs <= range.startMs && cut.endMs >= range.endMs);
}

/** The edit with cuts added and merged, and the id of the cut that now covers the first of them. */
export function with_cuts(edit: WorkingEdit, added: readonly Cut[]): { edit: WorkingEdit; id: string | undefined } {
  let cuts: readonly Cut[] = edit.editState.cuts;
  for (const cut of added) cuts = upsert(cuts, cut);
  const merged = merge_cuts(cuts);
  const first = added[0];
  return { edit: with_state(edit, { ...edit.editState, cuts: merged }), id: first !== undefined ? covering(merged, first)?.id : undefined };
}

const cut_range: EditOperation = (edit, input, context) => {
  const id = read_item_id(input) ?? context.makeId('cut');
  const range = read_range(input, context.durationMs);
  const result = with_cuts(edit, [{ id, ...range }]);
  return { project: result.edit, summary: `Cut ${range_text(range)}`, ...(result.id !== undefined ? { id: result.id } : {}) };
};

function restore_range(cuts: readonly Cut[], from: number, to: number, make_id: () => string): Cut[] {
  const pieces: Cut[] = [];
  for (const cut of cuts) {
    if (cut.endMs <= from || cut.startMs >= to) {
      pieces.push(cut);
      continue;
    }
    if (cut.startMs < from) pieces.push({ ...cut, endMs: from });
    if (cut.endMs > to) pieces.push({ id: cut.startMs < from ? make_id() : cut.id, startMs: to, endMs: cut.endMs });
  }
  return pieces.filter((cut) => cut.endMs - cut.startMs >= MIN_CUT_MS);
}

const remove_cut: EditOperation = (edit, input, context) => {
  const id = read_item_id(input);
  const state = edit.editState;
  if (id !== undefined && input.startMs === undefined && input.endMs === undefined) {
    return { project: with_state(edit, { ...state, cuts: remove_by_id(state.cuts, id, 'cut') }), summary: `Removed cut ${id}` };
  }
  const range = read_range(input, context.durationMs);
  const cuts = restore_range(state.cuts, range.startMs, range.endMs, () => context.makeId('cut'));
  return { project: with_state(edit, { ...state, cuts }), summary: `Restored ${range_text(range)}` };
};

const set_trim: EditOperation = (edit, input: OperationInput, context: EditContext) => {
  const trim = read_range(input, context.durationMs, edit.editState.trim);
  return { project: with_state(edit, { ...edit.editState, trim }), summary: `Trim set to ${range_text(trim)}` };
};

export const CUT_OPERATIONS = { cut_range, remove_cut, set_trim } as const;
