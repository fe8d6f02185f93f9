import { describe, expect, it } from 'vitest';
import { set_block_fields } from './block_fields';
import type { GuideBlock } from './guide_types';
import { new_guide_document } from './normalize_sop_document';

const image = { assetId: 'shot-1', width: 400, height: 240, viewMode: 'auto' } as const;
const blocks: GuideBlock[] = [
  { id: 'text-1', kind: 'text', text: 'Before you start' },
  { id: 'callout-1', kind: 'callout', tone: 'tip', text: 'Save first', title: 'Heads up' },
  { id: 'header-1', kind: 'header', level: 1, text: 'Billing' },
  { id: 'image-1', kind: 'image', image, caption: 'The form' },
];
const guide = new_guide_document({ blocks });
const block = (document: typeof guide, id: string) => document.blocks.find((b) => b.id === id);

describe('the fields of the blocks between the steps', () => {
  it.each([
    ['a text block, trimmed', 'text-1', { text: '  Sign in **first**\n' }, { id: 'text-1', kind: 'text', text: 'Sign in **first**' }],
    ['a callout tone and text', 'callout-1', { tone: 'danger', text: 'Do not close the window' }, { id: 'callout-1', kind: 'callout', tone: 'danger', text: 'Do not close the window', title: 'Heads up' }],
    ['a callout title cleared', 'callout-1', { title: '   ' }, { id: 'callout-1', kind: 'callout', tone: 'tip', text: 'Save first' }],
    ['a header made a subsection, its spaces collapsed', 'header-1', { level: 2, text: ' Send   the invoice ' }, { id: 'header-1', kind: 'header', level: 2, text: 'Send the invoice' }],
    ['an image caption removed', 'image-1', { caption: '' }, { id: 'image-1', kind: 'image', image }],
    ['a caption cut to its limit', 'image-1', { caption: 'x'.repeat(400) }, { id: 'image-1', kind: 'image', image, caption: 'x'.repeat(300) }],
  ] as const)('changes %s', (_, id, fields, expected) => {
    const edited = set_block_fields(guide, id, fields);
    expect(block(edited, id)).toEqual(expected);
    expect(edited.blocks.map((b) => b.id)).toEqual(guide.blocks.map((b) => b.id));
    expect(block(guide, id)).toEqual(blocks.find((b) => b.id === id));
  });

  it.each([
    ['an emptied text block', 'text-1', { text: ' \n ' }],
    ['an emptied header', 'header-1', { text: '' }],
    ['a callout left with neither title nor text', 'callout-1', { title: '', text: '' }],
    ['the same text again', 'text-1', { text: 'Before you start' }],
    ['an id that names no block', 'nothing', { text: 'New' }],
  ] as const)('keeps the document for %s', (_, id, fields) => {
    expect(set_block_fields(guide, id, fields)).toBe(guide);
  });
});
