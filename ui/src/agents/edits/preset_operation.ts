// Presets applied inside an edit: text looks, motions and transitions at cuts. Social formats make
// a version of their own and are refused here.
import { is_title_card } from '../../edit_model/look/format_presets';
import { TEXT_LOOKS, with_text_look } from '../../edit_model/look/text_looks';
import { MOTION_IDS, with_motion, type MotionId } from '../../edit_model/overlays/motions';
import { transition_at_cut, transitions_at_every_cut } from '../../edit_model/overlays/transition_settings';
import type { TextOverlay, TitleLook } from '../../edit_model/state/edit_state_types';
import { TITLE_LOOKS } from '../../edit_model/state/edit_state_types';
import { find_item, with_item, type ItemRef } from '../../edit_model/tracks/overlay_tracks';
import { range_text, read_choice, read_fraction, read_item_id, read_number, read_range, read_text, type OperationInput } from './edit_arguments';
import { McpEditError } from './edit_error';
import { with_state, type EditContext, type EditOperation, type OperationResult, type WorkingEdit } from './edit_operation';
import { add_placed } from './item_operations';
import { text_head } from './text_operations';
import { motion_or_animation } from './sticker_operation';
import { check_unlocked, read_track_id } from './track_placement';

const KINDS = ['text', 'motion', 'transition', 'format'] as const;
const TRANSITIONS = ['fade', 'zoom', 'whip', 'none', 'default'] as const;
export const FORMAT_IN_BATCH = 'Format presets make a new version: call timeline_apply_preset on its own (not inside apply_edits).';

function required_preset<const T extends string>(input: OperationInput, choices: readonly T[]): T {
  const preset = read_choice(input, 'preset', choices);
  if (preset === undefined) throw new McpEditError(`preset is required (${choices.join(', ')})`);
  return preset;
}

function transition(edit: WorkingEdit, input: OperationInput): OperationResult {
  const preset = required_preset(input, TRANSITIONS);
  const durationMs = read_number(input, 'durationMs', { min: 100, max: 1500 });
  const cutId = read_text(input, 'cutId', 80);
  const state = edit.editState;
  if (cutId !== undefined) {
    if (!state.cuts.some((cut) => cut.id === cutId)) throw new McpEditError(`No cut with id "${cutId}". get_video lists editState.cuts.`);
    return { project: with_state(edit, transition_at_cut(state, cutId, preset, durationMs)), summary: `Transition at cut ${cutId}: ${preset}` };
  }
  if (preset === 'default') throw new McpEditError('"default" applies to one cut (pass cutId); use a type or "none" for every cut');
  if (preset === 'none') return { project: with_state(edit, transitions_at_every_cut(state, 'none')), summary: 'Removed transitions at cuts' };
  if (state.cuts.length === 0) throw new McpEditError('This project has no cuts yet; transitions play at cut points. Add a cut first (cut_range).');
  return { project: with_state(edit, transitions_at_every_cut(state, preset, durationMs)), summary: `Transitions at every cut: ${preset}` };
}

function required_item_id(input: OperationInput): string {
  const id = read_text(input, 'itemId', 80);
  if (id === undefined) throw new McpEditError('itemId is required');
  return id;
}

function motion(edit: WorkingEdit, input: OperationInput): OperationResult {
  const preset = required_preset<MotionId>(input, MOTION_IDS);
  const id = required_item_id(input);
  const state = edit.editState;
  const text = find_item(state, { group: 'text', id });
  const sticker = state.objects.find((object) => object.id === id && object.kind === 'sticker');
  const ref: ItemRef | null = text !== undefined ? { group: 'text', id } : sticker !== undefined ? { group: 'object', id } : null;
  const item = text ?? sticker;
  if (ref === null || item === undefined) throw new McpEditError(`No text or sticker with id "${id}"`);
  check_unlocked(state, ref);
  return { project: with_state(edit, with_item(state, ref, with_motion(item as TextOverlay, preset))), summary: `Motion "${preset}" on ${id}`, id };
}

function text_look(edit: WorkingEdit, input: OperationInput, context: EditContext): OperationResult {
  const preset = required_preset<TitleLook>(input, TITLE_LOOKS);
  const look = TEXT_LOOKS[preset];
  const state = edit.editState;
  const itemId = read_text(input, 'itemId', 80);
  if (itemId !== undefined) {
    const ref: ItemRef = { group: 'text', id: itemId };
    const item = find_item(state, ref) as TextOverlay | undefined;
    if (item === undefined) throw new McpEditError(`No text item with id "${itemId}"`);
    if (is_title_card(item)) throw new McpEditError("That text is a title card; it keeps its theme's look.");
    check_unlocked(state, ref);
    return { project: with_state(edit, with_item(state, ref, with_text_look(item, preset))), summary: `Text ${itemId} in the ${look.label} look`, id: itemId };
  }
  const id = read_item_id(input) ?? context.makeId('text');
  if (state.textOverlays.some((item) => item.id === id)) throw new McpEditError(`A text item with id "${id}" already exists; pass itemId to restyle it`);
  const range = read_range(input, context.durationMs);
  const words = read_text(input, 'text') ?? look.sample;
  const animation = motion_or_animation(input);
  const item: TextOverlay = with_text_look(
    {
      id,
      ...range,
      text: words,
      x: read_fraction(input, 'x') ?? look.x,
      y: read_fraction(input, 'y') ?? look.y,
      fontSize: look.fontSize,
      color: look.color,
      background: look.background,
      ...(animation !== undefined ? { animation } : {}),
    },
    preset,
  );
  const placed = add_placed(edit, { group: 'text', id }, item, read_track_id(input));
  return { project: with_state(edit, placed.state), summary: `Added ${look.label} text "${text_head(words)}" ${range_text(range)}${placed.text}`, id };
}

const timeline_apply_preset: EditOperation = (edit, input, context) => {
  const kind = input.kind;
  if (typeof kind !== 'string' || !(KINDS as readonly string[]).includes(kind)) throw new McpEditError('kind is required (text, motion, transition, format)');
  if (kind === 'format') throw new McpEditError(FORMAT_IN_BATCH);
  if (kind === 'transition') return transition(edit, input);
  if (kind === 'motion') return motion(edit, input);
  return text_look(edit, input, context);
};

export const PRESET_OPERATIONS = { timeline_apply_preset } as const;
