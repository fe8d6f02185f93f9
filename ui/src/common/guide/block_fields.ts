import type { CalloutTone, GuideBlock, GuideDocument } from './guide_types';
import { read_guide_block } from './read_guide_block';

/**
 * The fields the review edits in place on the blocks between the steps: a text block's text, a
 * callout's tone, title and text, a header's level and text, an image's caption. An empty title or
 * caption removes it.
 */
export interface BlockFields {
  readonly text?: string;
  readonly title?: string;
  readonly tone?: CalloutTone;
  readonly level?: 1 | 2;
  readonly caption?: string;
}

/**
 * The block `id` with `fields` changed, cleaned and cut as the reader stores every block. A change
 * that would leave the block empty, or that changes nothing, gives the same document back, so the
 * screen counts only real edits.
 */
export function set_block_fields(document: GuideDocument, id: string, fields: BlockFields): GuideDocument {
  const index = document.blocks.findIndex((block) => block.id === id);
  const block = document.blocks[index];
  if (block === undefined) return document;
  const next = read_guide_block({ ...block, ...fields }, new Set());
  if (next === null || JSON.stringify(next) === JSON.stringify(block)) return document;
  const blocks: GuideBlock[] = [...document.blocks];
  blocks[index] = next;
  return { ...document, blocks };
}
