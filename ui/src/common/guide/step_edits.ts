import { guide_limits } from './guide_limits';
import { cut_utf16 } from './guide_text';
import type { GuideBlock, GuideDocument, GuideImage, StepBlock } from './guide_types';
import { step_instruction_text } from './step_instruction';

// The changes the review makes to a guide document. Each returns a new document (the same one
// when nothing changes), so the screen can count every call as an edit or skip it.

function with_step(document: GuideDocument, id: string, change: (step: StepBlock) => StepBlock): GuideDocument {
  let changed = false;
  const blocks = document.blocks.map((block): GuideBlock => {
    if (block.kind !== 'step' || block.id !== id) return block;
    const next = change(block);
    changed ||= next !== block;
    return next;
  });
  return changed ? { ...document, blocks } : document;
}

export function set_title(document: GuideDocument, title: string): GuideDocument {
  return { ...document, title: cut_utf16(title, guide_limits.title) };
}

/** A step's text as the user committed it: trimmed, cut to 500, and marked as theirs; blank or same keeps the old. */
export function set_step_text(document: GuideDocument, id: string, text: string): GuideDocument {
  const trimmed = text.trim();
  return with_step(document, id, (step) =>
    trimmed === '' || trimmed === step.text ? step : { ...step, text: cut_utf16(trimmed, guide_limits.stepText), textEdited: true },
  );
}

/** "Use the captured text": the instruction of the step's action and target again. */
export function use_captured_text(document: GuideDocument, id: string): GuideDocument {
  return with_step(document, id, (step) => {
    if (step.action === undefined) return step;
    const target = step.target;
    const text = step_instruction_text(step.action, {
      label: target?.label ?? null,
      role: target?.role ?? null,
      rect: target?.rect ?? null,
      app: target?.app ?? null,
      windowTitle: target?.windowTitle ?? null,
      url: target?.url ?? null,
    });
    const { textEdited: _edited, ...rest } = step;
    return { ...rest, text };
  });
}

/** The description trimmed and cut to 2,000; an empty one removes it. */
export function set_description(document: GuideDocument, id: string, text: string): GuideDocument {
  const trimmed = cut_utf16(text.trim(), guide_limits.stepDescription);
  return with_step(document, id, (step) => {
    if (trimmed === (step.description ?? '')) return step;
    const { description: _old, ...rest } = step;
    return trimmed === '' ? rest : { ...rest, description: trimmed };
  });
}

/**
 * Moves a block one place among the blocks the review lists: past the next block that is no video.
 * Videos keep their places (the main video stays first); at either end nothing moves.
 */
export function move_block(document: GuideDocument, id: string, by: -1 | 1): GuideDocument {
  const from = document.blocks.findIndex((block) => block.id === id);
  if (from < 0) return document;
  let to = from + by;
  while (to >= 0 && to < document.blocks.length && document.blocks[to]?.kind === 'video') to += by;
  if (to < 0 || to >= document.blocks.length) return document;
  const blocks = [...document.blocks];
  const [moved] = blocks.splice(from, 1) as [GuideBlock];
  blocks.splice(to, 0, moved);
  return { ...document, blocks };
}

export function delete_block(document: GuideDocument, id: string): GuideDocument {
  const blocks = document.blocks.filter((block) => block.id !== id);
  return blocks.length === document.blocks.length ? document : { ...document, blocks };
}

/** The picture a block shows: a step's screenshot or an image block's image; null for any other block. */
export function picture_of_block(block: GuideBlock | undefined): GuideImage | null {
  if (block?.kind === 'image') return block.image;
  return block?.kind === 'step' ? (block.image ?? null) : null;
}

export function block_image(document: GuideDocument, id: string): GuideImage | null {
  return picture_of_block(document.blocks.find((b) => b.id === id));
}

/** The picture of a step or an image block replaced; other blocks stay as they are. */
export function set_block_image(document: GuideDocument, id: string, image: GuideImage): GuideDocument {
  let changed = false;
  const blocks = document.blocks.map((block): GuideBlock => {
    if (block.id !== id || (block.kind !== 'step' && block.kind !== 'image')) return block;
    changed = true;
    return { ...block, image };
  });
  return changed ? { ...document, blocks } : document;
}

export function step_of(document: GuideDocument, id: string): StepBlock | null {
  const block = document.blocks.find((b) => b.id === id);
  return block?.kind === 'step' ? block : null;
}

export function set_category(document: GuideDocument, category: string): GuideDocument {
  return { ...document, category: cut_utf16(category, guide_limits.category) };
}
