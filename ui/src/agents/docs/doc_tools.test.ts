import { describe, expect, it } from 'vitest';
import type { SwitchesFetch } from '../../common/cloud/web_switches';
import { create_desktop_backend } from '../desktop_backend';
import { fake_tool_hosts } from '../testing/fake_tool_hosts';
import { DOC_TOOLS } from './doc_tools';
import { article_strings, fnv1a_hex } from './doc_translation';

const ARTICLE = {
  version: 1,
  title: 'Send an invoice',
  topics: [{ id: 'topic-1', type: 'task', title: 'Send an invoice', shortDescription: '', blocks: [{ id: 'step-1', kind: 'step', text: 'Open **Billing**' }] }],
};
const ITEMS = [
  { _id: 'a1', title: 'Send an invoice', revision: 7, categoryId: 'c1', kbOrder: 2, updatedAt: 5 },
  { _id: 'a2', title: 'Refund a payment', revision: 1, categoryId: 'gone', updatedAt: 6 },
  { _id: 'a3', title: 'Close the month', revision: 1, updatedAt: 7, kbOrder: 1 },
  { _id: 'a4', title: 'Invoice settings', revision: 1, categoryId: 'c1', kbOrder: 1, updatedAt: 8 },
];
const CATEGORIES = [{ _id: 'c1', name: 'Billing', slug: 'billing', order: 0 }];

type Functions = Record<string, (args: Record<string, unknown>) => unknown>;

function doc_tools(
  options: { readonly signedIn?: boolean; readonly switches?: Record<string, unknown>; readonly functions?: Functions; readonly core?: Record<string, (args: Record<string, unknown>) => unknown> } = {},
) {
  const functions: Functions = {
    list: () => ITEMS,
    categories: () => CATEGORIES,
    get: ({ articleId }) => ({ ...ITEMS.find((item) => item._id === articleId), document: ARTICLE, assetUrls: { unused: 'https://s.example/u.png' } }),
    recordingContext: () => null,
    save: ({ expectedRevision }) => ({ revision: Number(expectedRevision) + 1 }),
    siteSettings: () => ({ suggested: { name: 'Acme help', slug: 'acme' }, canManage: true }),
    languages: () => ({ enabled: false, defaultLang: 'en', others: [] }),
    ...options.functions,
  };
  let probes = 0;
  const fetch: SwitchesFetch = async () => {
    probes += 1;
    return { ok: true, json: async () => options.switches ?? {} };
  };
  const fake = fake_tool_hosts(
    {
      account: () => ({ signedIn: options.signedIn ?? true }),
      get_settings: () => ({ webUrl: 'https://v.example/', convexUrl: 'https://b.example', organizations: false }),
      get_project: () => {
        throw 'That project no longer exists';
      },
      write_doc_export: ({ fileName }) => ({ path: `/library/doc-exports/${String(fileName)}`, bytes: 10 }),
      ...options.core,
      doc_cloud_call: ({ call, args }) => {
        const run = functions[String(call)];
        if (run === undefined) return { ok: false, error: `No ${String(call)}` };
        try {
          return { ok: true, value: run(args as Record<string, unknown>) };
        } catch (error) {
          return { ok: false, error };
        }
      },
    },
    fetch,
  );
  const backend = create_desktop_backend(fake.hosts);
  const call = (name: string, args: Record<string, unknown> = {}) => DOC_TOOLS.find((tool) => tool.name === name)!.call(backend, args) as Promise<Record<string, unknown>>;
  const sent = () => fake.core.callsOf('doc_cloud_call').map((args) => String(args.call));
  const args_of = (name: string) => fake.core.callsOf('doc_cloud_call').filter((args) => args.call === name).map((args) => args.args);
  return { call, sent, args_of, probes: () => probes, core: fake.core };
}

describe('the documentation tools', () => {
  it('list articles by title and category in knowledge-base order, with editor links', async () => {
    const { call } = doc_tools();
    const one = (await call('doc_list', { limit: 0.5 })) as unknown as Record<string, unknown>[];
    expect(one).toEqual([
      {
        articleId: 'a1',
        title: 'Send an invoice',
        types: [],
        revision: 7,
        categoryId: 'c1',
        categoryName: 'Billing',
        order: 2,
        summary: '',
        updatedAt: 5,
        editorPath: '/docs/a1',
        editorUrl: 'https://v.example/docs/a1',
      },
    ]);
    const billing = (await call('doc_list', { categoryId: 'c1', query: 'INVOICE' })) as unknown as Record<string, unknown>[];
    expect(billing.map((item) => item.articleId)).toEqual(['a4', 'a1']);
    const loose = (await call('doc_list', { categoryId: 'uncategorized' })) as unknown as Record<string, unknown>[];
    expect(loose.map((item) => [item.articleId, item.categoryId])).toEqual([['a3', null], ['a2', null]]);
  });

  it('refuses a save behind the stored revision, naming it twice, and writes nothing', async () => {
    const { call, sent } = doc_tools();
    await expect(call('doc_save_draft', { articleId: 'a1', expectedRevision: 6, topics: [{ type: 'task', title: 'x', blocks: [] }] })).rejects.toThrow(
      'The article changed since you read it (now at revision 7). Read it again with doc_get and retry with expectedRevision 7.',
    );
    await expect(call('doc_save_draft', { articleId: 'a1', expectedRevision: '7', topics: [] })).rejects.toThrow('expectedRevision must be the revision you read.');
    expect(sent()).not.toContain('save');
  });

  it('turns the backend\'s DOC_CONFLICT into the same sentence', async () => {
    const { call } = doc_tools({
      functions: {
        save: () => {
          throw { code: 'DOC_CONFLICT', revision: 9 };
        },
      },
    });
    await expect(
      call('doc_save_draft', { articleId: 'a1', expectedRevision: 7, topics: [{ type: 'task', title: 'Send', blocks: [{ kind: 'paragraph', text: 'Hi' }] }] }),
    ).rejects.toThrow('(now at revision 9). Read it again with doc_get and retry with expectedRevision 9.');
  });

  it('creates an uncategorised draft without asking the knowledge base', async () => {
    const { call, args_of, probes } = doc_tools({ functions: { create: () => ({ articleId: 'a9' }), get: () => ({ _id: 'a9', title: 'New', revision: 1, document: ARTICLE }) } });
    const made = await call('doc_create_draft', { title: 'New', categoryId: 'uncategorized' });
    expect(args_of('create')[0]).toMatchObject({ categoryId: null, title: 'New' });
    expect(args_of('categories')).toEqual([]);
    expect(made).toMatchObject({ articleId: 'a9', published: false, categoryId: null });
    expect(probes()).toBeLessThanOrEqual(1);
  });

  it('moves an article before the first other one at index 0, and last past the group', async () => {
    const { call, args_of } = doc_tools({ functions: { moveArticle: () => ({ moved: true }) } });
    expect(await call('doc_move_article', { articleId: 'a1', categoryId: 'c1', index: 0 })).toEqual({ articleId: 'a1', moved: true });
    await call('doc_move_article', { articleId: 'a1', categoryId: 'c1', index: 5 });
    await call('doc_move_article', { articleId: 'a3', categoryId: null });
    expect(args_of('moveArticle')).toEqual([
      { articleId: 'a1', categoryId: 'c1', beforeId: 'a4' },
      { articleId: 'a1', categoryId: 'c1', beforeId: null },
      { articleId: 'a3', categoryId: null, beforeId: null },
    ]);
    await expect(call('doc_move_article', { articleId: 'a1', categoryId: 'c1', index: -1 })).rejects.toThrow('index must be a whole number, 0 or more.');
  });

  it('sets up the help centre from its suggestions before its languages, and clears header links with []', async () => {
    const { call, sent, args_of } = doc_tools({ functions: { saveSite: () => null, saveLanguages: () => null, saveHeaderLinks: () => null } });
    await call('doc_update_help_centre', { languages: { enabled: true, others: ['fr'] } });
    expect(sent().filter((name) => name.startsWith('save'))).toEqual(['saveSite', 'saveLanguages']);
    expect(args_of('saveSite')[0]).toMatchObject({ name: 'Acme help', slug: 'acme' });
    expect(args_of('saveLanguages')[0]).toEqual({ enabled: true, defaultLang: 'en', others: ['fr'] });
    await call('doc_update_help_centre', { headerLinks: [] });
    expect(args_of('saveHeaderLinks')).toEqual([{ links: [] }]);
  });

  it.each([
    ['a link of another scheme', { headerLinks: [{ label: 'Run', url: 'javascript:alert(1)' }] }, /^Link 1: /],
    ['links that are no list', { headerLinks: { label: 'a', url: 'https://a.example' } }, /^headerLinks must be a list of \{ label, url \}/],
    ['live as text', { live: 'yes' }, /^live must be true or false\.$/],
    ['languages without a field', { languages: {} }, /^languages needs enabled, defaultLang or others\.$/],
    ['nothing', {}, /^Nothing to change: /],
  ])('refuses a help-centre update with %s before any request', async (_name, args, message) => {
    const { call, sent } = doc_tools();
    await expect(call('doc_update_help_centre', args)).rejects.toThrow(message);
    expect(sent()).toEqual([]);
  });

  it('refuses every tool signed out, and the knowledge-base tools with it off, before any request', async () => {
    for (const tool of DOC_TOOLS) {
      const signedOut = doc_tools({ signedIn: false });
      const args = { articleId: 'a1', expectedRevision: 7, topics: [{ type: 'task', title: 't', blocks: [] }], timeMs: 1, format: 'markdown', language: 'fr', strings: [{ key: 'k', text: 't' }], name: 'n', categoryId: 'c1', title: 't', videoId: 'v', live: true };
      await expect(signedOut.call(tool.name, args)).rejects.toThrow(/not signed in|knowledge base is not turned on/);
      expect(signedOut.sent()).toEqual([]);
    }
    const off = doc_tools({ switches: { knowledgeBase: false } });
    await expect(off.call('doc_list_categories')).rejects.toThrow('(NEXT_PUBLIC_FEATURE_KNOWLEDGE_BASE)');
    const noDocs = doc_tools({ switches: { docs: false } });
    await expect(noDocs.call('doc_get', { articleId: 'a1' })).rejects.toThrow('(NEXT_PUBLIC_FEATURE_DOCS)');
    expect([...off.sent(), ...noDocs.sent()]).toEqual([]);
    // The site and the editor link are asked at once with the sign-in: their failure never hides its sentence.
    const unreadable = doc_tools({ signedIn: false, core: { get_settings: () => { throw 'The settings could not be read'; } } });
    await expect(unreadable.call('doc_export', { articleId: 'a1', format: 'markdown' })).rejects.toThrow(/not signed in/);
    expect(unreadable.sent()).toEqual([]);
  });

  it('exports an article whose images are missing, writing the file under its cleaned name', async () => {
    const withFigure = { ...ARTICLE, topics: [{ ...ARTICLE.topics[0], blocks: [{ id: 'fig-1', kind: 'figure', image: { imageId: 'img-1', assetId: 'asset-1', width: 10, height: 10, viewMode: 'full' } }] }] };
    const { call } = doc_tools({ functions: { exportData: () => ({ document: withFigure, uid: 'u1', assetUrls: {} }) } });
    await expect(call('doc_export', { articleId: 'a1', format: 'pdf' })).rejects.toThrow('format must be docbook (Paligo), markdown, html or docx.');
    expect(await call('doc_export', { articleId: 'a1', format: 'markdown' })).toMatchObject({
      articleId: 'a1',
      format: 'markdown',
      filename: 'send-an-invoice-markdown.zip',
      path: '/library/doc-exports/send-an-invoice-markdown.zip',
      files: 1,
      missingImages: 1,
      note: 'Screenshots are written as stored; numbered callouts and crops are drawn only in exports from the Vantorix editor.',
    });
  });

  it('has the core download the pictures once each and write the archive of the texts and its pictures', async () => {
    const figure = (id: string, assetId: string) => ({ id, kind: 'figure', image: { imageId: `img-${id}`, assetId, width: 10, height: 10, viewMode: 'full' } });
    const pictured = { ...ARTICLE, topics: [{ ...ARTICLE.topics[0], blocks: [figure('f1', 'asset-1'), figure('f2', 'asset-2'), figure('f3', 'asset-1'), figure('f4', 'asset-3')] }] };
    const assetUrls = { 'asset-1': 'https://s.example/1.png', 'asset-2': 'https://s.example/2.png' };
    const { call, core } = doc_tools({
      functions: { exportData: () => ({ document: pictured, uid: 'u1', assetUrls }) },
      core: { doc_export_images: () => ({ batchId: '7', images: [{ mimeType: 'image/jpeg', width: 800, height: 500, sizeBytes: 1234 }, null] }) },
    });
    expect(await call('doc_export', { articleId: 'a1', format: 'markdown' })).toMatchObject({ path: '/library/doc-exports/send-an-invoice-markdown.zip', bytes: 10, files: 3, missingImages: 2 });
    expect(core.callsOf('doc_export_images')).toEqual([{ urls: ['https://s.example/1.png', 'https://s.example/2.png'] }]);
    const [written] = core.callsOf('write_doc_export') as { fileName: string; images: string; entries: Record<string, unknown>[] }[];
    expect(written).toMatchObject({ fileName: 'send-an-invoice-markdown.zip', images: '7' });
    expect(written!.entries.map(({ path, image }) => [path, image])).toEqual([
      ['send-an-invoice/README.md', undefined],
      ['send-an-invoice/images/image-01.jpg', 0],
      ['send-an-invoice/images/image-03.jpg', 0],
    ]);
    expect(written!.entries[0]!.text).toContain('(images/image-03.jpg)');
    expect(written!.entries[0]!.text).not.toContain('image-02');
    expect(core.callsOf('release_doc_export_images')).toEqual([]);
  });

  it('frees the downloaded pictures at once when the DocBook file fails its own checks, and writes nothing', async () => {
    // An XML id cannot start with a digit, though an article's ids may.
    const figure = { id: 'f1', kind: 'figure', image: { imageId: 'i1', assetId: 'asset-1', width: 10, height: 10, viewMode: 'full' } };
    const unfit = { ...ARTICLE, topics: [{ ...ARTICLE.topics[0], id: '9-billing', blocks: [figure] }] };
    const { call, core } = doc_tools({
      functions: { exportData: () => ({ document: unfit, uid: 'u1', assetUrls: { 'asset-1': 'https://s.example/1.png' } }) },
      core: {
        doc_export_images: () => ({ batchId: '7', images: [{ mimeType: 'image/png', width: 10, height: 10, sizeBytes: 99 }] }),
        release_doc_export_images: () => null,
      },
    });
    await expect(call('doc_export', { articleId: 'a1', format: 'docbook' })).rejects.toThrow('The DocBook file did not pass its checks. The id "9-billing" is not a valid XML id.');
    expect(core.callsOf('release_doc_export_images')).toEqual([{ batchId: '7' }]);
    expect(core.callsOf('write_doc_export')).toEqual([]);
  });

  it('writes nothing when the core refuses the pictures', async () => {
    const pictured = { ...ARTICLE, topics: [{ ...ARTICLE.topics[0], blocks: [{ id: 'f1', kind: 'figure', image: { imageId: 'i1', assetId: 'asset-1', width: 10, height: 10, viewMode: 'full' } }] }] };
    const tooLarge = 'This article is too large to export here. Export it from the Vantorix editor.';
    const { call, core } = doc_tools({
      functions: { exportData: () => ({ document: pictured, uid: 'u1', assetUrls: { 'asset-1': 'https://s.example/1.png' } }) },
      core: {
        doc_export_images: () => {
          throw tooLarge;
        },
      },
    });
    await expect(call('doc_export', { articleId: 'a1', format: 'docbook' })).rejects.toThrow(tooLarge);
    expect(core.callsOf('write_doc_export')).toEqual([]);
  });
});

describe('translation strings', () => {
  it.each([
    ['', '811c9dc5'],
    ['a', 'e40c292c'],
    ['foobar', 'bf9cf968'],
    ['é', '6c0b6c44'],
    ['😀', 'cb31c4b8'],
  ])('FNV-1a of %j over UTF-16 units is %s', (text, hash) => {
    expect(fnv1a_hex(text)).toBe(hash);
  });

  it('lists missing and outdated strings, or all of them, in source order', () => {
    const source = [
      { key: 'k1', kind: 'title', text: 'Send' },
      { key: 'k2', kind: 'step', text: 'Open Billing' },
      { key: 'k3', kind: 'step', text: 'Click Send' },
    ];
    const entries = [
      { key: 'k1', text: 'Envoyer', sourceHash: fnv1a_hex('Send') },
      { key: 'k2', text: 'Ouvrir', sourceHash: fnv1a_hex('Open billing') },
    ];
    expect(article_strings(source, entries, false)).toEqual([
      { key: 'k2', kind: 'step', source: 'Open Billing', translation: 'Ouvrir', outdated: true },
      { key: 'k3', kind: 'step', source: 'Click Send' },
    ]);
    expect(article_strings(source, entries, true).map((string) => string.key)).toEqual(['k1', 'k2', 'k3']);
  });
});
