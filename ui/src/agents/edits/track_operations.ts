// Overlay tracks: added, renamed, hidden, locked, moved and deleted with their items.
import { MAX_TRACK_NAME_CHARS } from '../../edit_model/state/default_tracks';
import { cut_code_points } from '../../edit_model/state/edit_values';
import {
  add_overlay_track,
  delete_overlay_track,
  free_overlay_name,
  free_track_id,
  lockedMessage,
  update_overlay_track,
} from '../../edit_model/tracks/overlay_tracks';
import { read_flag, read_number, read_text } from './edit_arguments';
import { McpEditError, unwrap } from './edit_error';
import { with_state, type EditOperation } from './edit_operation';
import { read_track_id, track_view } from './track_placement';

/** A wanted track id made usable: only letters, digits, "-" and "_", at most 72 ("overlay" when none is left). */
export function usable_track_id(wanted: unknown): string {
  const kept = typeof wanted === 'string' ? wanted.replace(/[^A-Za-z0-9_-]+/g, '').slice(0, 72) : '';
  return kept === '' ? 'overlay' : kept;
}

const POSITION = { min: 0, max: 100, integer: true } as const;

const timeline_add_track: EditOperation = (edit, input) => {
  const state = edit.editState;
  const wanted = read_text(input, 'trackId', 80);
  const name = read_text(input, 'name', MAX_TRACK_NAME_CHARS) ?? free_overlay_name(state);
  const position = read_number(input, 'position', POSITION);
  const id = free_track_id(state, usable_track_id(wanted));
  const added = unwrap(
    add_overlay_track(state, {
      id,
      name,
      ...(position !== undefined ? { index: position } : {}),
      hidden: read_flag(input, 'hidden') === true,
      locked: read_flag(input, 'locked') === true,
    }),
  );
  return { project: with_state(edit, added), summary: `Added overlay track "${name}" (${id})`, id };
};

function required_track(input: Readonly<Record<string, unknown>>): string {
  const id = read_track_id(input);
  if (id === undefined) throw new McpEditError('trackId is required (timeline_list_tracks lists them)');
  return id;
}

const timeline_update_track: EditOperation = (edit, input) => {
  const id = required_track(input);
  track_view(edit.editState, id);
  const name = read_text(input, 'name', MAX_TRACK_NAME_CHARS);
  const hidden = read_flag(input, 'hidden');
  const locked = read_flag(input, 'locked');
  const position = read_number(input, 'position', POSITION);
  const updated = unwrap(
    update_overlay_track(edit.editState, id, {
      ...(name !== undefined ? { name: cut_code_points(name, MAX_TRACK_NAME_CHARS) } : {}),
      ...(hidden !== undefined ? { hidden } : {}),
      ...(locked !== undefined ? { locked } : {}),
      ...(position !== undefined ? { index: position } : {}),
    }),
  );
  const view = track_view(updated, id);
  return { project: with_state(edit, updated), summary: `Track "${view.name}"${view.hidden ? ' hidden' : ''}${view.locked ? ' locked' : ''}`, id };
};

const timeline_delete_track: EditOperation = (edit, input) => {
  const id = required_track(input);
  const view = track_view(edit.editState, id);
  if (view.locked) throw new McpEditError(lockedMessage(view.name));
  const deleted = unwrap(delete_overlay_track(edit.editState, id));
  const count = view.items.length;
  return { project: with_state(edit, deleted), summary: `Deleted track "${view.name}" and its ${count} item${count === 1 ? '' : 's'}` };
};

export const TRACK_OPERATIONS = { timeline_add_track, timeline_update_track, timeline_delete_track } as const;
