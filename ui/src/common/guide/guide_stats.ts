import type { GuideDocument } from './guide_types';
import { inline_markup_plain_text } from './inline_markup';

export interface GuideStats {
  readonly steps: number;
  readonly screenshots: number;
  readonly sections: number;
  readonly words: number;
  readonly minutes: number;
  readonly pendingRedactions: number;
}

function texts_of(document: GuideDocument): string[] {
  const texts = [document.title, document.summary];
  for (const block of document.blocks) {
    switch (block.kind) {
      case 'step':
        texts.push(block.text, block.note ?? '', block.description ?? '');
        break;
      case 'header':
      case 'text':
        texts.push(block.text);
        break;
      case 'callout':
        texts.push(block.title ?? '', block.text);
        break;
      case 'image':
      case 'video':
        texts.push(block.caption ?? '');
        break;
    }
  }
  return texts;
}

/** Counts shown beside a guide: steps, screenshots, sections, words, reading minutes, blurs to review. */
export function guide_stats(document: GuideDocument): GuideStats {
  let steps = 0;
  let screenshots = 0;
  let sections = 0;
  let pendingRedactions = 0;
  for (const block of document.blocks) {
    if (block.kind === 'step') {
      steps += 1;
      if (block.image !== undefined && block.imageHidden !== true) screenshots += 1;
    }
    if (block.kind === 'image') screenshots += 1;
    if (block.kind === 'header' && block.level === 1) sections += 1;
    const image = block.kind === 'step' || block.kind === 'image' ? block.image : undefined;
    if ((image?.suggestedRedactions?.length ?? 0) > 0) pendingRedactions += 1;
  }
  const words = texts_of(document)
    .map((text) => inline_markup_plain_text(text).split(/\s+/).filter((w) => w !== '').length)
    .reduce((a, b) => a + b, 0);
  return { steps, screenshots, sections, words, minutes: Math.max(1, Math.round(words / 200 + steps / 6)), pendingRedactions };
}
