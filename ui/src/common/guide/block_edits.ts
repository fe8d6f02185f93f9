import { guide_limits } from './guide_limits';
import { cut_utf16 } from './guide_text';
import type { GuideBlock, GuideDocument, StepBlock } from './guide_types';
import { use_captured_text } from './step_edits';

// Edits of a guide's block list by id. Each returns a new document and leaves the one given alone;
// the callers check ids and kinds first, so an id that names nothing changes nothing here.

/** `blocks` after the block `afterId`, first when it is null, at the end when it is undefined. */
export function insert_blocks(document: GuideDocument, blocks: readonly GuideBlock[], afterId: string | null | undefined): GuideDocument {
  const list = [...document.blocks];
  const after = afterId === undefined || afterId === null ? -1 : list.findIndex((block) => block.id === afterId);
  const at = afterId === null ? 0 : after < 0 ? list.length : after + 1;
  list.splice(at, 0, ...blocks);
  return { ...document, blocks: list };
}

export function remove_blocks(document: GuideDocument, ids: ReadonlySet<string>): GuideDocument {
  return { ...document, blocks: document.blocks.filter((block) => !ids.has(block.id)) };
}

/** The blocks `ids`, in their guide order, put at `position` of the blocks that stay (held to their count). */
export function move_blocks(document: GuideDocument, ids: ReadonlySet<string>, position: number): GuideDocument {
  const moving = document.blocks.filter((block) => ids.has(block.id));
  const staying = document.blocks.filter((block) => !ids.has(block.id));
  const at = Math.min(Math.max(0, Math.floor(position)), staying.length);
  return { ...document, blocks: [...staying.slice(0, at), ...moving, ...staying.slice(at)] };
}

function note_lines(step: StepBlock): string[] {
  return (step.note ?? '').split('\n').filter((line) => line.trim() !== '');
}

function with_note(step: StepBlock, lines: readonly string[]): StepBlock {
  const note = cut_utf16(lines.join('\n'), guide_limits.note);
  const { note: _old, ...rest } = step;
  return note === '' ? rest : { ...rest, note };
}

/**
 * The steps among `ids` become the first of them: the others' texts and notes follow as lines of
 * its note, and it takes the first of their images when it has none. Other blocks stay.
 */
export function merge_steps(document: GuideDocument, ids: ReadonlySet<string>): GuideDocument {
  const steps = document.blocks.filter((block): block is StepBlock => block.kind === 'step' && ids.has(block.id));
  const [first, ...others] = steps;
  if (first === undefined || others.length === 0) return document;
  const lines = [...note_lines(first), ...others.flatMap((step) => [step.text, ...note_lines(step)].filter((line) => line.trim() !== ''))];
  const image = first.image ?? others.find((step) => step.image !== undefined)?.image;
  const merged: StepBlock = { ...with_note(first, lines), ...(image === undefined ? {} : { image }) };
  const gone = new Set(others.map((step) => step.id));
  return { ...document, blocks: document.blocks.filter((block) => !gone.has(block.id)).map((block) => (block.id === first.id ? merged : block)) };
}

/** How many note lines a step can be split at. */
export function split_points(step: StepBlock): number {
  return note_lines(step).length;
}

/**
 * A new step after `step` from its note's line `atLine` on: that line becomes the new step's text,
 * the lines after it its note; the step keeps the lines before. `new_id` names the new step.
 */
export function split_step(document: GuideDocument, stepId: string, atLine: number, new_id: string): GuideDocument {
  const index = document.blocks.findIndex((block) => block.id === stepId && block.kind === 'step');
  const step = document.blocks[index] as StepBlock | undefined;
  if (step === undefined) return document;
  const lines = note_lines(step);
  const [text, ...rest] = lines.slice(atLine);
  if (text === undefined) return document;
  const kept = with_note(step, lines.slice(0, atLine));
  const next: StepBlock = with_note({ id: new_id, kind: 'step', text: cut_utf16(text.trim(), guide_limits.stepText), textEdited: true }, rest);
  const blocks = [...document.blocks];
  blocks.splice(index, 1, kept, next);
  return { ...document, blocks };
}

/** The step's text made again from its action and target; edited text only with `force`. */
export function regenerate_step_text(document: GuideDocument, stepId: string, force: boolean): GuideDocument {
  const step = document.blocks.find((block) => block.id === stepId);
  if (step?.kind !== 'step' || (step.textEdited === true && !force)) return document;
  return use_captured_text(document, stepId);
}
