// A list of edit operations applied in order to one working edit; the first refusal stops it.
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import { is_record } from '../../edit_model/state/edit_values';
import { AUDIO_OPERATIONS } from './audio_operations';
import { CUT_OPERATIONS } from './cut_operations';
import { as_edit_error, McpEditError } from './edit_error';
import { check_edit_limits } from './edit_limits';
import type { EditContext, EditOperation, WorkingEdit } from './edit_operation';
import { FRAME_OPERATIONS } from './frame_operations';
import { ITEM_OPERATIONS } from './item_operations';
import { MEDIA_OPERATIONS } from './media_operations';
import { OBJECT_OPERATIONS } from './object_operations';
import { PRESET_OPERATIONS } from './preset_operation';
import { STICKER_OPERATIONS } from './sticker_operation';
import { TEXT_OPERATIONS } from './text_operations';
import { TRACK_OPERATIONS } from './track_operations';
import { TRANSCRIPT_OPERATIONS } from './transcript_operations';
import { ZOOM_OPERATIONS } from './zoom_operations';

/** The operations a batch takes, in the order its type error lists them. */
export const OPERATION_NAMES = [
  'cut_range',
  'remove_cut',
  'set_trim',
  'delete_transcript_words',
  'delete_transcript_phrase',
  'restore_transcript_words',
  'remove_filler_words',
  'shorten_pauses',
  'upsert_zoom',
  'remove_zoom',
  'upsert_text',
  'remove_text',
  'upsert_object',
  'remove_object',
  'set_layout',
  'remove_layout',
  'set_camera',
  'set_output_aspect',
  'set_frame_style',
  'set_audio',
  'timeline_add_audio_track',
  'timeline_add_audio',
  'timeline_update_audio',
  'timeline_set_ducking',
  'timeline_add_media',
  'timeline_update_media',
  'timeline_add_track',
  'timeline_update_track',
  'timeline_delete_track',
  'timeline_add_text',
  'timeline_update_item',
  'timeline_move_item',
  'timeline_delete_item',
  'timeline_add_sticker',
  'timeline_apply_preset',
] as const;
export type OperationName = (typeof OPERATION_NAMES)[number];

export const OPERATIONS: Readonly<Record<OperationName, EditOperation>> = {
  ...CUT_OPERATIONS,
  ...TRANSCRIPT_OPERATIONS,
  ...ZOOM_OPERATIONS,
  ...TEXT_OPERATIONS,
  ...OBJECT_OPERATIONS,
  ...FRAME_OPERATIONS,
  ...AUDIO_OPERATIONS,
  ...MEDIA_OPERATIONS,
  ...TRACK_OPERATIONS,
  ...ITEM_OPERATIONS,
  ...STICKER_OPERATIONS,
  ...PRESET_OPERATIONS,
};

export const MAX_OPERATIONS = 50;

export interface OperationOutcome {
  readonly type: OperationName;
  readonly summary: string;
  readonly id?: string;
}

export interface BatchResult {
  readonly edit: WorkingEdit;
  readonly results: readonly OperationOutcome[];
}

function is_operation_name(value: unknown): value is OperationName {
  return typeof value === 'string' && (OPERATION_NAMES as readonly string[]).includes(value);
}

/** The batch's own refusals, before any operation runs. */
export function check_operations(operations: unknown): readonly Record<string, unknown>[] {
  if (!Array.isArray(operations) || operations.length === 0) throw new McpEditError('operations must be a non-empty list');
  if (operations.length > MAX_OPERATIONS) throw new McpEditError(`At most ${MAX_OPERATIONS} operations per call`);
  return operations.map((operation, index) => {
    if (!is_record(operation)) throw new McpEditError(`operations[${index}] must be an object`);
    if (!is_operation_name(operation.type)) throw new McpEditError(`operations[${index}].type must be one of: ${OPERATION_NAMES.join(', ')}`);
    return operation;
  });
}

/**
 * The operations applied in order, each to the result of the one before; the edit state is then
 * normalised for the recording. In a batch of several, a refusal names the operation that made it.
 */
export function run_batch(edit: WorkingEdit, operations: unknown, context: EditContext): BatchResult {
  const list = check_operations(operations);
  let current = edit;
  const results: OperationOutcome[] = [];
  list.forEach((operation, index) => {
    const type = operation.type as OperationName;
    const { type: _type, ...input } = operation;
    try {
      const result = OPERATIONS[type](current, input, context);
      check_edit_limits(result.project.editState, current.editState);
      current = result.project;
      results.push({ type, summary: result.summary, ...(result.id !== undefined ? { id: result.id } : {}) });
    } catch (error) {
      const mapped = as_edit_error(error);
      if (mapped instanceof McpEditError && list.length > 1) throw new McpEditError(`operations[${index}] (${type}): ${mapped.message}`);
      throw mapped;
    }
  });
  const editState = normalize_edit_state(current.editState, context.durationMs, context.hasCameraLayer);
  return { edit: { ...current, editState }, results };
}
