import { guide_limits, UNTITLED_GUIDE } from './guide_limits';
import type { GuideDocument } from './guide_types';

export interface GuideFinding {
  readonly level: 'warning' | 'error';
  readonly message: string;
  readonly blockId?: string;
}

/** The length in bytes of the document's compact JSON in UTF-8. */
export function guide_document_bytes(document: GuideDocument): number {
  return new TextEncoder().encode(JSON.stringify(document)).length;
}

/** What the user is told before publishing; publishing waits while any finding is an error. */
export function check_guide_document(document: GuideDocument): GuideFinding[] {
  const findings: GuideFinding[] = [];
  const title = document.title.trim();
  if (title === '' || title === UNTITLED_GUIDE) findings.push({ level: 'warning', message: 'Give the guide a title.' });
  if (!document.blocks.some((block) => block.kind === 'step')) {
    findings.push({ level: 'error', message: 'Add at least one step.' });
  }
  for (const block of document.blocks) {
    if (block.kind === 'step' && block.text.trim() === '') {
      findings.push({ level: 'warning', message: 'This step has no instruction.', blockId: block.id });
    }
    const image = block.kind === 'step' || block.kind === 'image' ? block.image : undefined;
    const count = image?.suggestedRedactions?.length ?? 0;
    if (count > 0) {
      const message = `${count} possible sensitive ${count === 1 ? 'area' : 'areas'} to review.`;
      findings.push({ level: 'warning', message, blockId: block.id });
    }
  }
  if (guide_document_bytes(document) > guide_limits.serializedBytes) {
    findings.push({ level: 'error', message: 'This guide is too large to save. Split it into two guides.' });
  }
  return findings;
}
