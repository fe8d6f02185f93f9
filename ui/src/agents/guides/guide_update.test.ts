import { describe, expect, it } from 'vitest';
import type { GuideBlock, GuideDocument } from '../../common/guide/guide_types';
import { new_guide_document } from '../../common/guide/normalize_sop_document';
import { apply_guide_operations } from './guide_update';

const GUIDE: GuideDocument = new_guide_document({
  title: 'Send an invoice',
  blocks: [
    { id: 'v1', kind: 'video', video: { videoId: 'vid1', startMs: 0 }, caption: 'Watch the video' },
    { id: 's1', kind: 'step', text: 'Open **Billing**', note: 'First line\nSecond line\nThird line' },
    {
      id: 's2',
      kind: 'step',
      text: 'Press it',
      textEdited: true,
      action: { type: 'click' },
      target: { label: 'Send', role: 'button' },
      image: { assetId: 'a2', width: 100, height: 50, viewMode: 'full' },
    },
    { id: 'h1', kind: 'header', level: 1, text: 'Wrap up' },
    { id: 'c1', kind: 'callout', tone: 'tip', text: 'Save first' },
  ],
});

const shape = (blocks: readonly GuideBlock[]) => blocks.map((block) => (block.kind === 'step' ? `${block.id}:${block.text}` : block.id));
const apply = (...operations: unknown[]) => apply_guide_operations(GUIDE, operations);

describe('sop_update operations', () => {
  it.each([
    ['set_title', [{ type: 'set_title', title: '  Pay an invoice ' }], (d: GuideDocument) => d.title, 'Pay an invoice'],
    ['set_summary', [{ type: 'set_summary', summary: ' For finance. ' }], (d: GuideDocument) => d.summary, 'For finance.'],
    [
      'insert_blocks first, ids replaced',
      [{ type: 'insert_blocks', after: null, blocks: [{ id: 's1', kind: 'text', text: 'Intro' }] }],
      (d: GuideDocument) => [d.blocks[0]?.kind, d.blocks[0]?.id === 's1', d.blocks.length],
      ['text', false, 6],
    ],
    [
      'insert_blocks after a block, a step marked as written',
      [{ type: 'insert_blocks', after: 's1', blocks: [{ kind: 'step', text: 'Check the total' }] }],
      (d: GuideDocument) => [shape(d.blocks)[2], d.blocks[2]?.kind === 'step' && d.blocks[2].textEdited],
      [expect.stringMatching(/:Check the total$/), true],
    ],
    ['insert_blocks at the end without after', [{ type: 'insert_blocks', blocks: [{ kind: 'header', level: 2, text: 'Done' }] }], (d: GuideDocument) => d.blocks.at(-1)?.kind, 'header'],
    [
      'update_block of a step',
      [{ type: 'update_block', id: 's1', patch: { text: '  Open **Invoices** ', description: 'More' } }],
      (d: GuideDocument) => d.blocks[1],
      expect.objectContaining({ text: 'Open **Invoices**', description: 'More', textEdited: true }),
    ],
    ['update_block of a callout', [{ type: 'update_block', id: 'c1', patch: { tone: 'danger', title: 'Careful' } }], (d: GuideDocument) => d.blocks[4], expect.objectContaining({ tone: 'danger', title: 'Careful' })],
    [
      'update_block of a video clip, null ending it at the end',
      [
        { type: 'update_block', id: 'v1', patch: { startMs: 1500, endMs: 9000 } },
        { type: 'update_block', id: 'v1', patch: { endMs: null } },
      ],
      (d: GuideDocument) => (d.blocks[0]?.kind === 'video' ? d.blocks[0].video : null),
      { videoId: 'vid1', startMs: 1500 },
    ],
    ['remove_blocks', [{ type: 'remove_blocks', ids: ['h1', 'c1'] }], (d: GuideDocument) => d.blocks.map((b) => b.id), ['v1', 's1', 's2']],
    ['move_blocks to a place held to the count', [{ type: 'move_blocks', ids: ['s1'], to: 99 }], (d: GuideDocument) => d.blocks.map((b) => b.id), ['v1', 's2', 'h1', 'c1', 's1']],
    [
      'merge_steps: the others become lines of the first, which takes an image it lacks',
      [{ type: 'merge_steps', ids: ['s2', 's1', 'h1'] }],
      (d: GuideDocument) => [d.blocks.map((b) => b.id), d.blocks[1]?.kind === 'step' ? [d.blocks[1].note, d.blocks[1].image?.assetId] : null],
      [['v1', 's1', 'h1', 'c1'], ['First line\nSecond line\nThird line\nPress it', 'a2']],
    ],
    [
      'split_step at a line of the note',
      [{ type: 'split_step', id: 's1', atLine: 1 }],
      (d: GuideDocument) => [shape(d.blocks).slice(1, 3), d.blocks[1]?.kind === 'step' ? d.blocks[1].note : null, d.blocks[2]?.kind === 'step' ? d.blocks[2].note : null],
      [['s1:Open **Billing**', expect.stringMatching(/:Second line$/)], 'First line', 'Third line'],
    ],
    ['regenerate_text leaves edited text alone', [{ type: 'regenerate_text', id: 's2' }], (d: GuideDocument) => shape(d.blocks)[2], 's2:Press it'],
    ['regenerate_text with force', [{ type: 'regenerate_text', id: 's2', force: true }], (d: GuideDocument) => shape(d.blocks)[2], 's2:Click **Send**'],
  ])('%s', (_name, operations, read, expected) => {
    expect(read(apply(...operations).document)).toEqual(expected);
  });

  it('reports the ids it inserted, the split step\'s among them', () => {
    const { insertedIds, document } = apply({ type: 'insert_blocks', blocks: [{ kind: 'text', text: 'a' }, { kind: 'text', text: 'b' }] }, { type: 'split_step', id: 's1' });
    expect(insertedIds).toHaveLength(3);
    expect(insertedIds.every((id) => document.blocks.some((block) => block.id === id))).toBe(true);
  });

  it.each([
    ['no operations', [], 'operations must be a non-empty array.'],
    ['51 operations', Array.from({ length: 51 }, () => ({ type: 'set_summary', summary: '' })), 'At most 50 operations at a time.'],
    ['an unknown type', [{ type: 'set_summary', summary: '' }, { type: 'rename' }], 'operations[1].type must be one of set_title, set_summary, insert_blocks, update_block, remove_blocks, move_blocks, merge_steps, split_step, regenerate_text.'],
    ['an empty title', [{ type: 'set_title', title: '   ' }], 'operations[0] (set_title): title cannot be empty.'],
    ['a title that is no text', [{ type: 'set_title', title: 5 }], 'operations[0] (set_title): title must be a string.'],
    ['a long summary', [{ type: 'set_summary', summary: 'x'.repeat(501) }], 'operations[0] (set_summary): summary can be at most 500 characters.'],
    ['a step with an image', [{ type: 'insert_blocks', blocks: [{ kind: 'text', text: 'ok' }, { kind: 'step', text: 'x', image: {} }] }], 'operations[0] (insert_blocks): blocks[1]: images cannot be inserted directly. Use sop_add_frame for a still from a recording.'],
    ['a video block', [{ type: 'insert_blocks', blocks: [{ kind: 'video', video: {} }] }], 'operations[0] (insert_blocks): blocks[0]: use sop_add_video to add a recording.'],
    ['an empty block', [{ type: 'insert_blocks', blocks: [{ kind: 'step', text: '  ' }] }], 'operations[0] (insert_blocks): blocks[0] is empty or of an unknown kind (step, text, callout, header).'],
    ['a block that is no object', [{ type: 'insert_blocks', blocks: ['step'] }], 'operations[0] (insert_blocks): blocks[0] must be an object.'],
    ['51 blocks', [{ type: 'insert_blocks', blocks: Array.from({ length: 51 }, () => ({ kind: 'text', text: 'x' })) }], 'operations[0] (insert_blocks): Insert at most 50 blocks at a time.'],
    ['after an unknown block', [{ type: 'insert_blocks', after: 'zz', blocks: [{ kind: 'text', text: 'x' }] }], 'operations[0] (insert_blocks): after is not a block of this guide. Read it again with sop_get.'],
    ['an unknown block id', [{ type: 'update_block', id: 'nope', patch: { text: 'x' } }], 'operations[0] (update_block): No block nope in this guide. Read it again with sop_get.'],
    ['a field of another kind', [{ type: 'update_block', id: 'h1', patch: { tone: 'tip' } }], 'operations[0] (update_block): A header block can change level, text; not tone.'],
    ['a patch that is no object', [{ type: 'update_block', id: 'h1', patch: [] }], 'operations[0] (update_block): patch must be an object of fields to change.'],
    ['an unknown tone', [{ type: 'update_block', id: 'c1', patch: { tone: 'info' } }], 'operations[0] (update_block): tone must be one of tip, note, warning, danger, success.'],
    ['a level 3 header', [{ type: 'update_block', id: 'h1', patch: { level: 3 } }], 'operations[0] (update_block): level must be 1 (section) or 2 (subsection).'],
    ['a step left empty', [{ type: 'update_block', id: 's1', patch: { text: '', note: '' } }], 'operations[0] (update_block): That change would leave the block empty. Use remove_blocks to delete it.'],
    ['a clip ending before it starts', [{ type: 'update_block', id: 'v1', patch: { startMs: 5000, endMs: 100 } }], 'operations[0] (update_block): endMs must be after startMs.'],
    ['ids that are not a list', [{ type: 'remove_blocks', ids: 's1' }], 'operations[0] (remove_blocks): ids must be a non-empty array of block ids.'],
    ['a negative position', [{ type: 'move_blocks', ids: ['s1'], to: -1 }], 'operations[0] (move_blocks): to must be a block position, 0 or more.'],
    ['merging one step', [{ type: 'merge_steps', ids: ['s1', 'h1'] }], 'operations[0] (merge_steps): merge_steps needs two or more step ids.'],
    ['splitting a header', [{ type: 'split_step', id: 'h1' }], 'operations[0] (split_step): split_step works on a step.'],
    ['a fractional line', [{ type: 'split_step', id: 's1', atLine: 1.5 }], 'operations[0] (split_step): atLine must be a whole number, 0 or more.'],
    ['a line past the note', [{ type: 'split_step', id: 's1', atLine: 3 }], "operations[0] (split_step): atLine must be from 0 to 2 (the step's note has 3 lines)."],
    ['regenerating a callout', [{ type: 'regenerate_text', id: 'c1' }], 'operations[0] (regenerate_text): regenerate_text works on a step.'],
  ])('refuses %s', (_name, operations, message) => {
    expect(() => apply_guide_operations(GUIDE, operations)).toThrow(message);
  });

  it('applies nothing of a batch whose later operation fails', () => {
    expect(() => apply({ type: 'set_title', title: 'Changed' }, { type: 'remove_blocks', ids: ['s1'] }, { type: 'remove_blocks', ids: ['s1'] })).toThrow(
      'operations[2] (remove_blocks): No block s1 in this guide.',
    );
    expect(GUIDE.title).toBe('Send an invoice');
    expect(GUIDE.blocks).toHaveLength(5);
  });

  // Every text an agent may write, at the guide model's limit and one past it: kept whole, or
  // refused with the limit named, never cut short on the way in.
  describe('holds each text to the limit the guide keeps', () => {
    const TEXTS = new_guide_document({
      blocks: [
        { id: 's1', kind: 'step', text: 'Open it' },
        { id: 't1', kind: 'text', text: 'Intro' },
        { id: 'c1', kind: 'callout', tone: 'note', text: 'Save first' },
        { id: 'h1', kind: 'header', level: 1, text: 'Wrap up' },
        { id: 'i1', kind: 'image', image: { assetId: 'a1', width: 10, height: 10, viewMode: 'full' } },
        { id: 'v1', kind: 'video', video: { videoId: 'vid1', startMs: 0 } },
      ],
    });
    const LIMITS = [
      ['step', 'text', 's1', 500],
      ['step', 'note', 's1', 5000],
      ['step', 'description', 's1', 2000],
      ['text', 'text', 't1', 10000],
      ['callout', 'text', 'c1', 5000],
      ['callout', 'title', 'c1', 160],
      ['header', 'text', 'h1', 160],
      ['image', 'caption', 'i1', 300],
      ['video', 'caption', 'v1', 300],
    ] as const;
    const field_of = (document: GuideDocument, id: string, field: string) => (document.blocks.find((block) => block.id === id) as Record<string, unknown> | undefined)?.[field];

    it.each(LIMITS)('update_block of a %s\'s %s', (_kind, field, id, limit) => {
      const patch = (length: number) => [{ type: 'update_block', id, patch: { [field]: 'x'.repeat(length) } }];
      expect(field_of(apply_guide_operations(TEXTS, patch(limit)).document, id, field)).toBe('x'.repeat(limit));
      expect(() => apply_guide_operations(TEXTS, patch(limit + 1))).toThrow(`operations[0] (update_block): ${field} can be at most ${limit} characters.`);
    });

    it.each(LIMITS.filter(([kind]) => kind !== 'image' && kind !== 'video'))('insert_blocks of a %s with its %s', (kind, field, _id, limit) => {
      const insert = (length: number) => [{ type: 'insert_blocks', blocks: [{ kind, tone: 'tip', level: 2, text: 'Some text', [field]: 'x'.repeat(length) }] }];
      const { document, insertedIds } = apply_guide_operations(TEXTS, insert(limit));
      expect(field_of(document, insertedIds[0] ?? '', field)).toBe('x'.repeat(limit));
      expect(() => apply_guide_operations(TEXTS, insert(limit + 1))).toThrow(`operations[0] (insert_blocks): blocks[0]: ${field} can be at most ${limit} characters.`);
    });
  });

  it('refuses a batch that would pass 500 blocks', () => {
    const full = new_guide_document({ blocks: Array.from({ length: 499 }, (_, i) => ({ id: `t${i}`, kind: 'text' as const, text: 'x' })) });
    expect(() => apply_guide_operations(full, [{ type: 'insert_blocks', blocks: [{ kind: 'text', text: 'a' }, { kind: 'text', text: 'b' }] }])).toThrow(
      'operations[0] (insert_blocks): A guide holds at most 500 blocks.',
    );
  });
});
