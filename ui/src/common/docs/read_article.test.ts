import { describe, expect, it } from 'vitest';
import { read_article } from './read_article';
import { article_agent_view, article_asset_ids, normalize_topic_types } from './article_views';

const para = (text: string, id?: string) => ({ kind: 'paragraph', text, ...(id === undefined ? {} : { id }) });
const topic = (type: string, blocks: unknown[] = [para('x')]) => ({ type, title: `${type} topic`, blocks });
const image = (fields: Record<string, unknown> = {}) => ({ assetId: 'a1', width: 800, height: 600, ...fields });

type Loose = { topics: { blocks: { items: unknown[]; rows: unknown[]; image: { callouts: unknown[] } }[] }[] };
const blocks_of = (document: unknown) => (document as Loose).topics[0]!.blocks;

function only_topic(value: unknown) {
  const document = read_article({ topics: [topic('task', [value])] });
  return document?.topics[0]?.blocks;
}

describe('the article reader', () => {
  it('reads nothing but objects', () => {
    for (const value of [null, 'text', 3, [], undefined]) expect(read_article(value)).toBeNull();
    expect(read_article({})).toMatchObject({ version: 1, title: 'Untitled article', topics: [] });
  });

  it('reads only the first eight topics and skips unknown types without reading a ninth in their place', () => {
    const nine = Array.from({ length: 9 }, (_, i) => ({ ...topic('concept'), title: `T${i}` }));
    expect(read_article({ topics: nine })?.topics.map((t) => t.title)).toEqual(['T0', 'T1', 'T2', 'T3', 'T4', 'T5', 'T6', 'T7']);
    const withUnknown = [...nine.slice(0, 3), { type: 'faq', title: 'X', blocks: [] }, ...nine.slice(3)];
    expect(read_article({ topics: withUnknown })?.topics.map((t) => t.title)).toEqual(['T0', 'T1', 'T2', 'T3', 'T4', 'T5', 'T6']);
  });

  it.each([
    ['blocks', 300, (n: number) => topic('task', Array.from({ length: n }, (_, i) => para(`p${i}`))), (d: unknown) => blocks_of(d).length],
    ['list items', 60, (n: number) => topic('task', [{ kind: 'list', items: Array.from({ length: n }, (_, i) => `i${i}`) }]), (d: unknown) => blocks_of(d)[0]!.items.length],
    [
      'table rows',
      120,
      (n: number) => topic('task', [{ kind: 'table', columns: ['A'], rows: Array.from({ length: n }, (_, i) => [`r${i}`]) }]),
      (d: unknown) => blocks_of(d)[0]!.rows.length,
    ],
    [
      'callouts',
      20,
      (n: number) => topic('task', [{ kind: 'figure', image: image({ callouts: Array.from({ length: n }, (_, i) => ({ id: `c${i}`, n: 1, x: 1, y: 1 })) }) }]),
      (d: unknown) => blocks_of(d)[0]!.image.callouts.length,
    ],
  ])('keeps at most the first %s (%i)', (_name, limit, make, count) => {
    expect(count(read_article({ topics: [make(limit + 1)] }))).toBe(limit);
  });

  it('keeps the first of two equal ids and gives the second a new one; image ids end unique', () => {
    const document = read_article({
      topics: [topic('task', [para('a', 'same'), para('b', 'same'), { kind: 'figure', image: image({ imageId: 'img-abcdef' }) }, { kind: 'figure', image: image({ imageId: 'img-abcdef' }) }])],
    });
    const blocks = document!.topics[0]!.blocks;
    expect(blocks[0]!.id).toBe('same');
    expect(blocks[1]!.id).toMatch(/^para-[0-9a-f]{12}$/);
    const ids = blocks.slice(2).map((b) => (b.kind === 'figure' ? b.image.imageId : ''));
    expect(ids[0]).toBe('img-abcdef');
    expect(ids[1]).toMatch(/^img-[0-9a-f]{12}$/);
  });

  it('names empty table columns, cuts extra cells and drops empty rows', () => {
    const [table] = only_topic({ kind: 'table', columns: ['', 'Value'], rows: [['a', 'b', 'c'], ['', ' '], { cells: ['x'] }] })!;
    expect(table).toMatchObject({ columns: ['Column 1', 'Value'], rows: [{ cells: ['a', 'b'] }, { cells: ['x', ''] }] });
  });

  it.each([
    ['a step with neither text nor image', { kind: 'step', text: ' ', image: { assetId: '' } }, []],
    ['a step with only an image', { kind: 'step', image: image() }, [{ kind: 'step', text: '' }]],
    ['an unknown block', { kind: 'video', text: 'x' }, []],
    ['a heading of level 4', { kind: 'heading', level: 4, text: 'H' }, [{ level: 2 }]],
    ['an admonition of an unknown tone', { kind: 'admonition', tone: 'danger', text: 'Careful' }, [{ tone: 'note' }]],
    ['a figure without a valid image', { kind: 'figure', image: { assetId: 'a', width: 0, height: 1 } }, []],
    ['a list of empty items', { kind: 'list', items: ['', { text: ' ' }, 5] }, []],
  ])('reads %s', (_name, block, expected) => {
    expect(only_topic(block)).toMatchObject(expected);
  });

  it('cleans text: line breaks folded, control characters removed, limits kept', () => {
    const block = only_topic(para('one\r\n\r\n\r\n\r\ntwo\u0007 ' + 'x'.repeat(5000)))![0]!;
    expect(block.kind === 'paragraph' && block.text.startsWith('one\n\ntwo x')).toBe(true);
    expect(block.kind === 'paragraph' && block.text.length).toBe(4000);
    const [step] = only_topic({ kind: 'step', text: 'Click\n\n  **Save**' })!;
    expect(step).toMatchObject({ text: 'Click **Save**' });
  });

  it.each([
    [{ screenshotWidth: 100, scale: 3, aspect: '1:1' }, { screenshotWidth: 320, scale: 2, aspect: '16:10' }],
    [{ screenshotWidth: 1234.6, scale: 1, crop: 'full', aspect: '4:3', callouts: false }, { screenshotWidth: 1235, scale: 1, crop: 'full', aspect: '4:3', callouts: false }],
    [{ screenshotWidth: '900', callouts: 0 }, { screenshotWidth: 800, scale: 2, crop: 'focus', callouts: true }],
  ])('reads settings %o', (settings, expected) => {
    expect(read_article({ settings })?.settings).toMatchObject(expected);
  });

  it('reads sources, labels and pending images within their ranges', () => {
    const step = only_topic({
      kind: 'step',
      text: 'Go',
      source: { startMs: 90_000_000.4, endMs: 10, videoId: 'bad id' },
      label: { text: 'Save', origin: 'robot', role: 'button' },
      image: {
        imageId: 'x',
        assetId: '',
        pending: { kind: 'frame', videoId: 'v1', timeMs: -5, click: { x: 2, y: 0.5 }, crop: { x: 0.9, y: 0, width: 0.5, height: 0.001 }, callout: 120 },
      },
    })![0]!;
    expect(step).toMatchObject({
      source: { startMs: 86_400_000 },
      label: { text: 'Save', origin: 'manual', role: 'button' },
      image: { assetId: '', width: 1920, height: 1080, viewMode: 'auto', pending: { kind: 'frame', timeMs: 0, click: { x: 1, y: 0.5 }, callout: 99 } },
    });
    const pending = step.kind === 'step' && step.image && 'pending' in step.image ? step.image.pending : null;
    expect(pending?.kind === 'frame' && pending.crop).toEqual({ x: 0.9, y: 0, width: expect.closeTo(0.1, 10), height: 0.01 });
    expect(step.kind === 'step' && step.source?.endMs).toBeUndefined();
    expect(only_topic({ kind: 'figure', image: { assetId: '', pending: { kind: 'guide', sopId: 's', assetId: 'x', width: 0, height: 5 } } })).toEqual([]);
  });

  it('takes the first topic title, a valid language and product', () => {
    expect(read_article({ topics: [topic('task')], language: 'pt-BR', product: ' Acme ' })).toMatchObject({ title: 'task topic', language: 'pt-BR', product: 'Acme' });
    expect(read_article({ language: 'english!' })).not.toHaveProperty('language');
  });
});

describe('article views', () => {
  const document = read_article({
    topics: [
      topic('task', [
        { kind: 'step', text: 'a', image: image({ assetId: 'shown', sourceAssetId: 'raw', suggestedRedactions: [{ rect: { x: 0, y: 0, width: 10, height: 10 } }] }) },
        { kind: 'figure', image: image({ assetId: 'shown' }) },
        { kind: 'figure', image: { assetId: '', pending: { kind: 'frame', videoId: 'v', timeMs: 1 } } },
      ]),
    ],
  })!;

  it('hides sources, annotations and redaction suggestions from agents', () => {
    const view = JSON.stringify(article_agent_view(document));
    expect(view).not.toMatch(/sourceAssetId|suggestedRedactions|annotations/);
    expect(JSON.stringify(document)).toMatch(/sourceAssetId/);
  });

  it('lists the asset ids in use once, with sources on request', () => {
    expect(article_asset_ids(document)).toEqual(['shown']);
    expect(article_asset_ids(document, 'with-sources')).toEqual(['shown', 'raw']);
  });

  it.each([
    [['reference', 'task', 'faq', 'task'], ['task', 'reference']],
    [['faq'], ['task']],
    ['task', ['task']],
  ])('normalises types %o', (given, expected) => {
    expect(normalize_topic_types(given)).toEqual(expected);
  });
});
