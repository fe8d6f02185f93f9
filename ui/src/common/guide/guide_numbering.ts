import type { GuideDocument } from './guide_types';
import { inline_markup_plain_text } from './inline_markup';

/** The number of each step block by id: 1, 2, 3 …, again from 1 after each level-1 header per section. */
export function guide_step_numbers(document: GuideDocument): Map<string, number> {
  const numbers = new Map<string, number>();
  let count = 0;
  for (const block of document.blocks) {
    if (block.kind === 'header' && block.level === 1 && document.settings.numbering === 'per-section') count = 0;
    if (block.kind === 'step') numbers.set(block.id, (count += 1));
  }
  return numbers;
}

export interface OutlineEntry {
  readonly id: string;
  readonly text: string;
  readonly level: 1 | 2;
  readonly firstStep?: number;
}

/** One entry per header, with the number of the step that follows it before any other header. */
export function guide_outline(document: GuideDocument): OutlineEntry[] {
  const numbers = guide_step_numbers(document);
  const entries: OutlineEntry[] = [];
  document.blocks.forEach((block, index) => {
    if (block.kind !== 'header') return;
    const next = document.blocks.slice(index + 1).find((b) => b.kind === 'step' || b.kind === 'header');
    const firstStep = next?.kind === 'step' ? numbers.get(next.id) : undefined;
    entries.push({
      id: block.id,
      text: inline_markup_plain_text(block.text),
      level: block.level,
      ...(firstStep === undefined ? {} : { firstStep }),
    });
  });
  return entries;
}
