import { describe, expect, it } from 'vitest';
import { create_draft, NO_TOPIC_READ, save_topics, TITLE_REQUIRED, TOPICS_NOT_A_LIST } from './article_rules';
import { CROP_REFUSED, insert_screenshot, NO_RECORDING, NO_TIME, NO_TOPICS_YET, type ScreenshotRequest } from './insert_screenshot';
import { read_article } from './read_article';
import { read_recording_context, recording_context_view } from './recording_context';
import type { ArticleDocument, RuleOutcome } from './article_types';

const context = read_recording_context({
  source: { videoId: 'vid1', durationMs: 60_000 },
  intro: [{ text: 'Hello' }, { text: 'there.' }],
  outro: [],
  moments: [
    {
      momentId: 'm1',
      timeMs: 4200,
      kind: 'action',
      action: { type: 'click' },
      label: { text: 'Invite member', role: 'button', origin: 'accessibility' },
      windowTitle: 'Team settings',
      suggestedText: 'Click **Invite member**.',
      frame: { kind: 'frame', videoId: 'vid1', timeMs: 4200, click: { x: 0.5, y: 0.5 } },
    },
    { momentId: 'm2', timeMs: 9000, kind: 'action', action: { type: 'type', value: 'ada@example.com' }, suggestedText: 'Type the address.' },
    { momentId: 'm3', timeMs: 12000, kind: 'action', action: { type: 'type', value: 'hunter2', valueHidden: true }, app: 'Browser' },
  ],
})!;

const article = (topics: unknown[], extra: Record<string, unknown> = {}) => read_article({ title: 'Team', topics, ...extra })!;
const value = <T>(outcome: RuleOutcome<T>): T => {
  if (!outcome.ok) throw new Error(outcome.message);
  return outcome.value;
};

describe('saving an agent\'s topics', () => {
  const existing = article([
    { type: 'reference', title: 'Fields', blocks: [{ kind: 'paragraph', text: 'r' }] },
    { type: 'task', title: 'Old task', blocks: [{ kind: 'paragraph', text: 't' }] },
  ]);

  it('keeps the types not sent and orders the topics task, concept, reference', () => {
    const saved = value(save_topics(existing, [{ type: 'concept', title: 'Why', blocks: [{ kind: 'paragraph', text: 'c' }] }], null));
    expect(saved.document.topics.map((t) => t.title)).toEqual(['Old task', 'Why', 'Fields']);
    expect(saved.written).toEqual([{ type: 'concept', title: 'Why', blocks: 1 }]);
  });

  it('replaces the topics of a type sent, keeping several sent of that type', () => {
    const sent = [1, 2].map((n) => ({ type: 'task', title: `New ${n}`, blocks: [] }));
    expect(value(save_topics(existing, sent, null, 'Renamed')).document).toMatchObject({ title: 'Renamed', topics: [{ title: 'New 1' }, { title: 'New 2' }, { title: 'Fields' }] });
  });

  it('gives a step its moment: suggested text, label, action, video time and a pending screenshot with its callout', () => {
    const saved = value(save_topics(existing, [{ type: 'task', title: 'Invite', blocks: [{ kind: 'step', momentId: 'm1' }, { kind: 'step', text: 'Type it', momentId: 'm2' }] }], context));
    const [first, second] = saved.document.topics[0]!.blocks;
    expect(first).toMatchObject({
      kind: 'step',
      text: 'Click **Invite member**.',
      textEdited: true,
      label: { text: 'Invite member', role: 'button', origin: 'accessibility' },
      action: { type: 'click' },
      source: { videoId: 'vid1', startMs: 4200 },
      image: { assetId: '', width: 1920, height: 1080, momentId: 'm1', alt: 'Team settings with the Invite member button highlighted.', pending: { callout: 1 } },
    });
    expect(second).toMatchObject({ text: 'Type it', action: { type: 'type', value: 'ada@example.com' } });
    expect(second).not.toHaveProperty('image');
  });

  it('leaves the screenshot out when asked and reuses an existing image once', () => {
    const withImage = article([{ type: 'task', title: 'T', blocks: [{ kind: 'figure', image: { assetId: 'shot', width: 10, height: 10, imageId: 'img-keepme1', momentId: 'm1' } }] }]);
    const saved = value(
      save_topics(withImage, [{ type: 'task', title: 'T', blocks: [{ kind: 'step', momentId: 'm1', screenshot: false }, { kind: 'step', momentId: 'm1' }, { kind: 'figure', momentId: 'm1' }] }], context),
    );
    const images = saved.document.topics[0]!.blocks.map((b) => (b.kind === 'step' || b.kind === 'figure' ? (b.image?.assetId ?? 'none') : ''));
    expect(images).toEqual(['none', 'shot', '']);
  });

  it.each([
    [[], TOPICS_NOT_A_LIST],
    ['topics', TOPICS_NOT_A_LIST],
    [[{ type: 'faq', title: 'x', blocks: [] }, 'text'], NO_TOPIC_READ],
  ])('refuses %o', (topics, message) => {
    expect(save_topics(existing, topics, null)).toEqual({ ok: false, message });
  });

  it('refuses a draft past the stored size', () => {
    const huge = Array.from({ length: 300 }, () => ({ kind: 'paragraph', text: 'x'.repeat(4000) }));
    expect(save_topics(existing, [{ type: 'task', title: 'Big', blocks: huge }], null)).toMatchObject({ ok: false });
  });
});

describe('creating a draft', () => {
  it('makes one empty topic per type, titled with the article', () => {
    const document = value(create_draft('  Set up   billing ', ['reference', 'task'], undefined));
    expect(document.topics.map((t) => [t.type, t.title])).toEqual([
      ['task', 'Set up billing'],
      ['reference', 'Set up billing'],
    ]);
  });

  it('writes given topics without images or sources', () => {
    const document = value(create_draft('Billing', undefined, [{ type: 'task', title: 'Pay', blocks: [{ kind: 'step', text: 'Pay', momentId: 'm1' }] }]));
    expect(document.topics[0]!.blocks[0]).not.toHaveProperty('image');
    expect(document.topics[0]!.blocks[0]).not.toHaveProperty('source');
  });

  it.each([
    ['  ', undefined, TITLE_REQUIRED],
    [42, undefined, TITLE_REQUIRED],
    ['T', [], TOPICS_NOT_A_LIST],
  ])('refuses title %o with topics %o', (title, topics, message) => {
    expect(create_draft(title, undefined, topics)).toEqual({ ok: false, message });
  });
});

describe('inserting a screenshot', () => {
  const document: ArticleDocument = article([{ type: 'task', title: 'T', blocks: [{ kind: 'paragraph', text: 'first', id: 'p1' }] }, { type: 'concept', title: 'C', blocks: [{ kind: 'paragraph', text: 'c', id: 'c1' }] }], {
    source: { kind: 'recording', videoId: 'vid1' },
  });

  it('puts a moment\'s frame after a block, with the crop and without its callout', () => {
    const inserted = value(insert_screenshot(document, { momentId: 'm1', after: 'p1', crop: { x: 0, y: 0, width: 0.5, height: 0.5 }, caption: ' Invite ' }, context));
    const figure = inserted.document.topics[0]!.blocks[1]!;
    expect(figure).toMatchObject({ id: inserted.blockId, kind: 'figure', caption: 'Invite', source: { videoId: 'vid1', startMs: 4200 } });
    expect(figure.kind === 'figure' && figure.image).toMatchObject({ imageId: inserted.imageId, viewMode: 'full', momentId: 'm1', pending: { kind: 'frame', crop: { width: 0.5 } } });
    expect(JSON.stringify(figure)).not.toMatch(/callout/);
    expect(inserted).toMatchObject({ timeMs: 4200, topic: 'task' });
  });

  it('takes a raw frame at a time, with a generated alternative text, at the start', () => {
    const inserted = value(insert_screenshot(document, { timeMs: 65_000.4, after: 'start', topic: 'concept' }, null));
    const figure = inserted.document.topics[1]!.blocks[0]!;
    expect(figure.kind === 'figure' && figure.image).toMatchObject({ alt: 'Screenshot of the product at 1:05 in the recording.', pending: { kind: 'frame', videoId: 'vid1', timeMs: 65000, raw: true } });
  });

  const noTopics = article([]);
  const noVideo = article([{ type: 'task', title: 'T', blocks: [] }]);
  it.each<[string, ArticleDocument, ScreenshotRequest, string]>([
    ['no topics', noTopics, { timeMs: 1 }, NO_TOPICS_YET],
    ['no topic of the type', document, { topic: 'reference', timeMs: 1 }, 'The article has no reference topic. Write one with doc_save_draft first.'],
    ['an unknown moment', document, { momentId: 'm9' }, 'There is no moment m9. Use a momentId from doc_get_recording_context.'],
    ['a moment without a frame', document, { momentId: 'm2' }, 'Moment m2 has no screenshot. Give timeMs instead.'],
    ['a crop past the edge', document, { timeMs: 1, crop: { x: 0.6, y: 0, width: 0.5, height: 0.5 } }, CROP_REFUSED],
    ['a crop too thin', document, { timeMs: 1, crop: { x: 0, y: 0, width: 0.01, height: 0.5 } }, CROP_REFUSED],
    ['no time', document, { timeMs: -1 }, NO_TIME],
    ['a time past the end', document, { timeMs: 70_000.2 }, 'timeMs 70000 is past the end of the recording (60000 ms).'],
    ['a block of another topic', document, { timeMs: 1, after: 'c1' }, 'There is no block c1 in the task topic. Use "start", "end" or a block id from doc_get.'],
  ])('refuses %s', (_name, target, request, message) => {
    expect(insert_screenshot(target, request, context)).toEqual({ ok: false, message });
  });

  it('refuses a time when neither the article nor the context names a recording', () => {
    expect(insert_screenshot(noVideo, { timeMs: 1 }, null)).toEqual({ ok: false, message: NO_RECORDING });
  });
});

describe('the recording context agents read', () => {
  it('flattens moments: typed values unless hidden, screens, and whether a screenshot exists', () => {
    const view = recording_context_view(context);
    expect(view.intro).toBe('Hello there.');
    expect(view.moments[0]).toMatchObject({ momentId: 'm1', action: 'click', label: 'Invite member', labelRole: 'button', screen: 'Team settings', spoken: '', hasScreenshot: true });
    expect(view.moments[1]).toMatchObject({ typed: 'ada@example.com', label: null, labelRole: null, hasScreenshot: false });
    expect(view.moments[2]).not.toHaveProperty('typed');
    expect(view.moments[2]).toMatchObject({ screen: 'Browser' });
    expect(view.format).toContain('{"topics": [Topic, ...]}');
  });

  it('reads nothing from a reply that is no object', () => {
    expect(read_recording_context(null)).toBeNull();
  });
});
