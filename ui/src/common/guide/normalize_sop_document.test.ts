import { describe, expect, it } from 'vitest';
import { seeded_random } from '../testing/seeded_random';
import { check_guide_document } from './guide_checks';
import { guide_step_numbers, guide_outline } from './guide_numbering';
import { guide_stats } from './guide_stats';
import { guide_asset_ids } from './guide_assets';
import type { GuideDocument, StepBlock } from './guide_types';
import { normalize_sop_document } from './normalize_sop_document';
import { shareable_guide_document } from './shareable_guide';

const read = (value: unknown) => normalize_sop_document(value) as GuideDocument;
const withBlocks = (blocks: unknown[], extra: Record<string, unknown> = {}) => read({ version: 1, blocks, ...extra });
const step = (id: string, extra: Record<string, unknown> = {}) => ({ id, kind: 'step', text: `Do ${id}`, ...extra });
const image = (extra: Record<string, unknown> = {}) => ({ assetId: 'shot-1', width: 400, height: 300, ...extra });

const KEYS = ['version', 'title', 'blocks', 'kind', 'id', 'text', 'image', 'assetId', 'width', 'height', 'view', 'viewMode', 'target', 'rect', 'x', 'y', 'choices', 'correct', 'questions', 'prompt', 'tags', 'pendingFrame', 'timeMs', 'marks', 'video', 'videoId', 'settings', 'highlight', 'source', 'branding', 'annotations', 'sourceAssetId', 'suggestedRedactions'];
function random_value(next: () => number, depth: number): unknown {
  const pick = Math.floor(next() * (depth > 4 ? 6 : 9));
  const words = ['step', 'header', 'callout', 'note', 'Save', '', ' ', '\u0000\r\n', '#FF2D55', 'https://x.io/a', 'javascript:alert(1)', '\uD83D', 'é'.repeat(200)];
  switch (pick) {
    case 0: return null;
    case 1: return next() < 0.5;
    case 2: return [1, 0, -5, 2.5, 1e12, NaN, Infinity, -0][Math.floor(next() * 8)];
    case 3: return words[Math.floor(next() * words.length)];
    case 4: return Math.floor(next() * 1000) - 100;
    case 5: return 'x'.repeat(Math.floor(next() * 600));
    case 6: return Array.from({ length: Math.floor(next() * 5) }, () => random_value(next, depth + 1));
    default: {
      const object: Record<string, unknown> = {};
      for (let i = Math.floor(next() * 6); i > 0; i -= 1) object[KEYS[Math.floor(next() * KEYS.length)] as string] = random_value(next, depth + 1);
      if (depth === 0) object.version = 1;
      return object;
    }
  }
}

const strip_ids = (document: GuideDocument) => JSON.parse(JSON.stringify(document).replace(/"(step|text|callout|header|image|video|q|redact)-[0-9a-f]{12}"/g, '"new"')) as unknown;

describe('normalize_sop_document', () => {
  it.each([
    ['another version', { version: 2, blocks: [] }],
    ['no version', { blocks: [] }],
    ['an array', [{ version: 1 }]],
    ['broken JSON text', '{"version":1,'],
    ['a number', 1],
  ])('reads %s as nothing', (_what, value) => {
    expect(normalize_sop_document(value)).toBeNull();
  });

  it('fills an empty document with its defaults, in the written key order', () => {
    const document = read('{"version":1}');
    expect(document).toEqual({
      version: 1,
      title: 'Untitled guide',
      summary: '',
      category: '',
      tags: [],
      settings: { highlight: { style: 'ring', color: '#ff2d55' }, numbering: 'continuous', defaultViewMode: 'auto' },
      blocks: [],
      resources: [],
      questions: [],
      passPercent: 80,
    });
    expect(Object.keys(read({ version: 1, source: { kind: 'mcp' }, language: 'pt-BR', coverAssetId: 'c' }))).toEqual([
      'version', 'title', 'summary', 'category', 'tags', 'settings', 'blocks', 'resources', 'questions', 'passPercent', 'language', 'coverAssetId', 'source',
    ]);
  });

  it('keeps at most 500 blocks and looks at no more than the first 1000 entries', () => {
    expect(withBlocks(Array.from({ length: 700 }, (_, i) => step(`s${i}`))).blocks).toHaveLength(500);
    const junkFirst = [...Array.from({ length: 1000 }, () => ({ kind: 'nope' })), step('late')];
    expect(withBlocks(junkFirst).blocks).toEqual([]);
  });

  it('gives a repeated id a new one of its kind', () => {
    const [first, second] = withBlocks([step('same'), step('same')]).blocks;
    expect(first?.id).toBe('same');
    expect(second?.id).toMatch(/^step-[0-9a-f]{12}$/);
  });

  it.each([
    ['a step with only imageHidden is dropped', [{ kind: 'step', imageHidden: true }], []],
    ['a step with only a pending frame is kept', [{ id: 'p', kind: 'step', pendingFrame: { timeMs: 4880.4, raw: true } }], [{ id: 'p', kind: 'step', text: '', pendingFrame: { timeMs: 4880, raw: true } }]],
    ['a step with an image keeps no pending frame', [{ id: 'i', kind: 'step', image: image(), pendingFrame: { timeMs: 1 } }], [{ id: 'i', kind: 'step', text: '', image: { assetId: 'shot-1', width: 400, height: 300, viewMode: 'auto' } }]],
    ['a level-3 header reads as level 1', [{ id: 'h', kind: 'header', level: 3, text: 'Setup' }], [{ id: 'h', kind: 'header', level: 1, text: 'Setup' }]],
    ['a callout tone "info" reads as note', [{ id: 'c', kind: 'callout', tone: 'info', text: ' Careful \r\n now ' }], [{ id: 'c', kind: 'callout', tone: 'note', text: 'Careful \n now' }]],
    ['a video without id or address is dropped', [{ kind: 'video', video: { shareUrl: 'ftp://x' } }], []],
    ['an unknown kind is dropped', [{ kind: 'table' }], []],
  ])('%s', (_what, blocks, expected) => {
    expect(withBlocks(blocks).blocks).toEqual(expected);
  });

  it('clamps images, views and targets to the picture', () => {
    const [block] = withBlocks([
      step('s', {
        image: image({ viewMode: 'custom', view: { x: 0, y: 0, width: 0.5, height: 10 }, pixelRatio: 0.1, click: { x: 900, y: -4 }, sourceAssetId: 'shot-1' }),
        target: { rect: { x: 100, y: 10, width: -50, height: 20 }, role: 'wizard', label: ' OK ' },
      }),
    ]).blocks as StepBlock[];
    expect(block?.image).toEqual({ assetId: 'shot-1', width: 400, height: 300, viewMode: 'auto', pixelRatio: 0.5, click: { x: 400, y: 0 } });
    expect(block?.target).toEqual({ label: 'OK', rect: { x: 50, y: 10, width: 50, height: 20 } });
  });

  it('reads tags, questions and text limits by their rules', () => {
    const document = read({
      version: 1,
      title: `  ${'t'.repeat(170)}\u0007 `,
      tags: ['Billing', 'billing', ' ', 'Setup'],
      questions: [
        { prompt: 'Pick', choices: ['A', 'A', 'B'], correct: 1 },
        { prompt: 'Seven', choices: ['1', '2', '3', '4', '5', '6', '7'], correct: 6 },
        { prompt: '', choices: ['A', 'B'], correct: 0 },
      ],
      passPercent: 0,
      resources: [{ url: 'https://user:pw@example.com' }, { url: 'https://example.com/help', label: '' }, { url: 'https://example.com/help' }],
    });
    expect(document.title).toBe('t'.repeat(160));
    expect(document.tags).toEqual(['Billing', 'Setup']);
    expect(document.questions.map(({ choices, correct }) => ({ choices, correct }))).toEqual([{ choices: ['A', 'B'], correct: 0 }]);
    expect(document.passPercent).toBe(1);
    expect(document.resources).toEqual([{ label: 'example.com', url: 'https://example.com/help' }]);
  });

  it('never throws, and a second pass changes nothing', () => {
    for (let seed = 1; seed <= 400; seed += 1) {
      const input = random_value(seeded_random(seed), 0);
      let once: GuideDocument | null = null;
      expect(() => {
        once = normalize_sop_document(input);
      }, `seed ${seed}`).not.toThrow();
      if (once === null) continue;
      const twice = normalize_sop_document(JSON.parse(JSON.stringify(once)));
      expect(twice === null ? null : strip_ids(twice), `seed ${seed}`).toEqual(strip_ids(once));
      expect(JSON.stringify(twice), `seed ${seed}`).toBe(JSON.stringify(once));
    }
  });
});

describe('what the review and exports derive from a document', () => {
  const document = read({
    version: 1,
    title: 'Untitled guide',
    settings: { numbering: 'per-section' },
    coverAssetId: 'cover',
    blocks: [
      { id: 'h1', kind: 'header', level: 1, text: 'Sign in' },
      step('a', { image: image({ assetId: 'a1', sourceAssetId: 'a0', annotations: { version: 1, width: 400, height: 300 }, suggestedRedactions: [{ id: 'r', rect: { x: 1, y: 1, width: 9, height: 9 }, kind: 'email', source: 'ocr' }] }), action: { type: 'type', value: 'hunter2' }, target: { label: 'Email', app: 'Mail' }, capturedAt: 5, textEdited: true }),
      step('b', { text: ' ', note: 'only a note', image: image({ assetId: 'b1' }), imageHidden: true }),
      { id: 'h2', kind: 'header', level: 1, text: 'Send' },
      { id: 't', kind: 'text', text: 'Then wait.' },
      step('c'),
    ],
  });

  it('numbers steps per section and outlines the headers', () => {
    expect([...guide_step_numbers(document)]).toEqual([['a', 1], ['b', 2], ['c', 1]]);
    expect(guide_outline(document)).toEqual([
      { id: 'h1', text: 'Sign in', level: 1, firstStep: 1 },
      { id: 'h2', text: 'Send', level: 1, firstStep: 1 },
    ]);
  });

  it('checks before publishing in the fixed order', () => {
    expect(check_guide_document(document)).toEqual([
      { level: 'warning', message: 'Give the guide a title.' },
      { level: 'warning', message: '1 possible sensitive area to review.', blockId: 'a' },
      { level: 'warning', message: 'This step has no instruction.', blockId: 'b' },
    ]);
    const huge = read({ version: 1, title: 'Big', blocks: Array.from({ length: 200 }, (_, i) => ({ id: `t${i}`, kind: 'text', text: 'x'.repeat(4600) })) });
    expect(check_guide_document(huge).map((f) => f.message)).toEqual([
      'Add at least one step.',
      'This guide is too large to save. Split it into two guides.',
    ]);
  });

  it('counts, lists assets and strips what must not leave', () => {
    expect(guide_stats(document)).toMatchObject({ steps: 3, screenshots: 1, sections: 2, pendingRedactions: 1 });
    expect(guide_asset_ids(document)).toEqual(['cover', 'a1', 'b1']);
    expect(guide_asset_ids(document, true)).toEqual(['cover', 'a1', 'a0', 'b1']);
    const shared = shareable_guide_document(document).blocks as StepBlock[];
    expect(shared[1]).toEqual({ id: 'a', kind: 'step', text: 'Do a', action: { type: 'type' }, target: { label: 'Email' }, image: { assetId: 'a1', width: 400, height: 300, viewMode: 'auto' } });
    expect(shared[2]?.image).toBeUndefined();
    expect(shared[2]?.imageHidden).toBeUndefined();
  });
});
