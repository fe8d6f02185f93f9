import { insert_blocks, merge_steps, move_blocks, regenerate_step_text, remove_blocks, split_points, split_step } from '../../common/guide/block_edits';
import { is_record } from '../../common/guide/capture_event';
import { is_block_id, new_block_id } from '../../common/guide/guide_ids';
import { guide_limits } from '../../common/guide/guide_limits';
import type { GuideBlock, GuideDocument } from '../../common/guide/guide_types';
import { normalize_sop_document } from '../../common/guide/normalize_sop_document';
import { read_guide_block } from '../../common/guide/read_guide_block';
import { set_title } from '../../common/guide/step_edits';
import { after_block, is_whole_number, time_ms } from './guide_arguments';
import { too_long } from './guide_texts';

export const OPERATION_TYPES = ['set_title', 'set_summary', 'insert_blocks', 'update_block', 'remove_blocks', 'move_blocks', 'merge_steps', 'split_step', 'regenerate_text'] as const;
export const MAX_OPERATIONS = 50;
export const MAX_INSERTED_BLOCKS = 50;
const CALLOUT_TONES = ['tip', 'note', 'warning', 'danger', 'success'] as const;

/** Which fields an agent may change, by block kind. */
export const PATCHABLE_FIELDS: Readonly<Record<GuideBlock['kind'], readonly string[]>> = {
  step: ['text', 'note', 'description', 'imageHidden'],
  text: ['text'],
  callout: ['tone', 'title', 'text'],
  header: ['level', 'text'],
  image: ['caption'],
  video: ['caption', 'startMs', 'endMs'],
};

const TEXT_LIMITS: Readonly<Record<string, number>> = {
  'step.text': guide_limits.stepText,
  'step.note': guide_limits.note,
  'step.description': guide_limits.stepDescription,
  'text.text': guide_limits.textBlock,
  'callout.text': guide_limits.calloutText,
  'callout.title': guide_limits.calloutTitle,
  'header.text': guide_limits.headerText,
  'image.caption': guide_limits.caption,
  'video.caption': guide_limits.caption,
};

type Operation = Readonly<Record<string, unknown>>;

export interface UpdatedGuide {
  readonly document: GuideDocument;
  readonly insertedIds: readonly string[];
}

function string_field(value: unknown, name: string, limit: number): string {
  if (typeof value !== 'string') throw new Error(`${name} must be a string.`);
  if (value.length > limit) throw new Error(too_long(name, limit));
  return value;
}

// A text over its limit is refused, never left for the block reader to cut.
function text_too_long(kind: unknown, fields: Readonly<Record<string, unknown>>): string | null {
  for (const [field, value] of Object.entries(fields)) {
    const limit = TEXT_LIMITS[`${String(kind)}.${field}`];
    if (limit !== undefined && typeof value === 'string' && value.length > limit) return too_long(field, limit);
  }
  return null;
}

function block_ids(document: GuideDocument, value: unknown): Set<string> {
  if (!Array.isArray(value) || value.length === 0 || !value.every(is_block_id)) throw new Error('ids must be a non-empty array of block ids.');
  for (const id of value) find_block(document, id);
  return new Set(value as string[]);
}

function find_block(document: GuideDocument, id: unknown): GuideBlock {
  if (!is_block_id(id)) throw new Error('id must be a block id from sop_get.');
  const block = document.blocks.find((candidate) => candidate.id === id);
  if (block === undefined) throw new Error(`No block ${id} in this guide. Read it again with sop_get.`);
  return block;
}

function new_blocks(document: GuideDocument, value: unknown): GuideBlock[] {
  if (!Array.isArray(value) || value.length === 0) throw new Error('blocks must be a non-empty array.');
  if (value.length > MAX_INSERTED_BLOCKS) throw new Error(`Insert at most ${MAX_INSERTED_BLOCKS} blocks at a time.`);
  const taken = new Set(document.blocks.map((block) => block.id));
  const blocks = value.map((entry: unknown, index) => {
    if (!is_record(entry)) throw new Error(`blocks[${index}] must be an object.`);
    if ('image' in entry || 'poster' in entry || 'pendingFrame' in entry) {
      throw new Error(`blocks[${index}]: images cannot be inserted directly. Use sop_add_frame for a still from a recording.`);
    }
    if (entry.kind === 'video') throw new Error(`blocks[${index}]: use sop_add_video to add a recording.`);
    const { id: _dropped, ...fields } = entry;
    const long = text_too_long(fields.kind, fields);
    if (long !== null) throw new Error(`blocks[${index}]: ${long}`);
    const edited = fields.kind === 'step' && typeof fields.text === 'string' && fields.text.trim() !== '' ? { ...fields, textEdited: true } : fields;
    const block = ['step', 'text', 'callout', 'header'].includes(String(fields.kind)) ? read_guide_block(edited, taken) : null;
    if (block === null) throw new Error(`blocks[${index}] is empty or of an unknown kind (step, text, callout, header).`);
    return block;
  });
  if (document.blocks.length + blocks.length > guide_limits.blocks) throw new Error(`A guide holds at most ${guide_limits.blocks} blocks.`);
  return blocks;
}

// One field of a patch on its block, checked against the kind's rules; text within its limit is
// kept as given and the block reader below cleans and trims it as every stored block is.
function patched_field(block: GuideBlock, field: string, value: unknown): Record<string, unknown> {
  const limit = TEXT_LIMITS[`${block.kind}.${field}`];
  if (limit !== undefined) return { [field]: string_field(value, field, limit) };
  switch (field) {
    case 'imageHidden':
      if (typeof value !== 'boolean') throw new Error('imageHidden must be true or false.');
      return { imageHidden: value };
    case 'tone':
      if (!CALLOUT_TONES.includes(value as (typeof CALLOUT_TONES)[number])) throw new Error(`tone must be one of ${CALLOUT_TONES.join(', ')}.`);
      return { tone: value };
    case 'level':
      if (value !== 1 && value !== 2) throw new Error('level must be 1 (section) or 2 (subsection).');
      return { level: value };
    default:
      return {};
  }
}

function update_block(document: GuideDocument, operation: Operation): GuideDocument {
  const block = find_block(document, operation.id);
  const patch = operation.patch;
  if (!is_record(patch)) throw new Error('patch must be an object of fields to change.');
  const allowed = PATCHABLE_FIELDS[block.kind];
  const refused = Object.keys(patch).filter((field) => !allowed.includes(field));
  if (refused.length > 0) throw new Error(`A ${block.kind} block can change ${allowed.join(', ')}; not ${refused.join(', ')}.`);
  let fields: Record<string, unknown> = { ...block };
  for (const [field, value] of Object.entries(patch)) {
    if (field === 'startMs' || field === 'endMs') continue;
    fields = { ...fields, ...patched_field(block, field, value) };
  }
  if (block.kind === 'step' && patch.imageHidden === false) delete fields.imageHidden;
  if (block.kind === 'video' && ('startMs' in patch || 'endMs' in patch)) {
    const startMs = 'startMs' in patch ? time_ms(patch.startMs, 'startMs') ?? 0 : block.video.startMs;
    const endMs = 'endMs' in patch ? time_ms(patch.endMs, 'endMs') : block.video.endMs ?? null;
    if (endMs !== null && endMs <= startMs) throw new Error('endMs must be after startMs.');
    const { endMs: _end, ...video } = block.video;
    fields = { ...fields, video: { ...video, startMs, ...(endMs === null ? {} : { endMs }) } };
  }
  const read = read_guide_block(fields, new Set());
  if (read === null) throw new Error('That change would leave the block empty. Use remove_blocks to delete it.');
  // A text the agent wrote is its own, as one the owner typed: regenerate_text then leaves it unless forced.
  const next = read.kind === 'step' && 'text' in patch && read.text !== '' ? { ...read, textEdited: true as const } : read;
  return { ...document, blocks: document.blocks.map((candidate) => (candidate.id === block.id ? next : candidate)) };
}

function step_of(document: GuideDocument, id: unknown, operation: string): GuideBlock {
  const block = find_block(document, id);
  if (block.kind !== 'step') throw new Error(`${operation} works on a step.`);
  return block;
}

function apply_operation(document: GuideDocument, operation: Operation, inserted: string[]): GuideDocument {
  switch (operation.type) {
    case 'set_title': {
      const title = string_field(operation.title, 'title', guide_limits.title).trim();
      if (title === '') throw new Error('title cannot be empty.');
      return set_title(document, title);
    }
    case 'set_summary':
      return { ...document, summary: string_field(operation.summary, 'summary', guide_limits.summary).trim() };
    case 'insert_blocks': {
      const blocks = new_blocks(document, operation.blocks);
      const after = after_block(document, operation.after);
      inserted.push(...blocks.map((block) => block.id));
      return insert_blocks(document, blocks, after);
    }
    case 'update_block':
      return update_block(document, operation);
    case 'remove_blocks':
      return remove_blocks(document, block_ids(document, operation.ids));
    case 'move_blocks': {
      const ids = block_ids(document, operation.ids);
      if (!is_whole_number(operation.to)) throw new Error('to must be a block position, 0 or more.');
      return move_blocks(document, ids, operation.to);
    }
    case 'merge_steps': {
      const ids = block_ids(document, operation.ids);
      if (document.blocks.filter((block) => block.kind === 'step' && ids.has(block.id)).length < 2) throw new Error('merge_steps needs two or more step ids.');
      return merge_steps(document, ids);
    }
    case 'split_step': {
      const step = step_of(document, operation.id, 'split_step');
      const atLine = operation.atLine ?? 0;
      if (!is_whole_number(atLine)) throw new Error('atLine must be a whole number, 0 or more.');
      const lines = step.kind === 'step' ? split_points(step) : 0;
      if (lines === 0) throw new Error("split_step splits off lines of a step's note, and this step has no note.");
      if (atLine >= lines) throw new Error(`atLine must be from 0 to ${lines - 1} (the step's note has ${lines} ${lines === 1 ? 'line' : 'lines'}).`);
      const id = new_block_id('step');
      inserted.push(id);
      return split_step(document, step.id, atLine, id);
    }
    case 'regenerate_text':
      return regenerate_step_text(document, step_of(document, operation.id, 'regenerate_text').id, operation.force === true);
    default:
      return document;
  }
}

/** The batch's shape: 1 to 50 operations, each of a known type; checked before a guide is opened. */
export function check_operations(operations: unknown): readonly Operation[] {
  if (!Array.isArray(operations) || operations.length === 0) throw new Error('operations must be a non-empty array.');
  if (operations.length > MAX_OPERATIONS) throw new Error(`At most ${MAX_OPERATIONS} operations at a time.`);
  operations.forEach((operation: unknown, index) => {
    const type = is_record(operation) ? operation.type : undefined;
    if (!OPERATION_TYPES.includes(type as (typeof OPERATION_TYPES)[number])) {
      throw new Error(`operations[${index}].type must be one of ${OPERATION_TYPES.join(', ')}.`);
    }
  });
  return operations as Operation[];
}

/** The operations applied in order to a copy of the guide; the first that fails fails them all, naming its place. */
export function apply_guide_operations(document: GuideDocument, operations: unknown): UpdatedGuide {
  const inserted: string[] = [];
  let edited = document;
  check_operations(operations).forEach((operation, index) => {
    try {
      edited = apply_operation(edited, operation, inserted);
    } catch (error) {
      throw new Error(`operations[${index}] (${String(operation.type)}): ${error instanceof Error ? error.message : String(error)}`);
    }
  });
  const normalized = normalize_sop_document(edited);
  if (normalized === null) throw new Error('The edited guide could not be read.');
  return { document: normalized, insertedIds: inserted.filter((id) => normalized.blocks.some((block) => block.id === id)) };
}
