import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { freePort } from './support/application.js';
import { callTool, connectAgent } from './support/agents_harness.js';
import { functionCalls, startCloudStandIns } from './support/cloud_stand_ins.js';
import { startImageServer } from './support/image_server.js';
import { png } from './support/png_file.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';

const run = promisify(execFile);
const IMAGES = 40;
// Lists a zip as Python's zipfile reads it: entry names, and whether every entry's CRC checks.
const ZIP_NAMES = `
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print(json.dumps({'names': z.namelist(), 'bad': z.testzip()}))
`;
const figure = (i) => ({ id: `figure-${i}`, kind: 'figure', image: { imageId: `img-${i}`, assetId: `asset-${i}`, width: 64, height: 40, viewMode: 'full' }, caption: `Screen ${i}` });
const ARTICLE = {
  version: 1,
  title: 'Closing the month',
  topics: [
    {
      id: 'topic-1',
      type: 'task',
      title: 'Close the month',
      shortDescription: 'At the end of each month.',
      blocks: [{ id: 'step-1', kind: 'step', text: 'Open **Reports**' }, ...Array.from({ length: IMAGES }, (_, i) => figure(i + 1))],
    },
  ],
};

describe('agents export documentation articles and arrange the help centre of the account through the library window', () => {
  let cloud;
  let images;
  let main;
  let client;
  const calls = (path) => functionCalls(cloud, path);
  const tool = (name, args) => callTool(client, name, args);

  before(async () => {
    const pictures = new Map(Array.from({ length: IMAGES }, (_, i) => [`/a/${i + 1}.png`, png(64, 40, () => [i * 6, 100, 255 - i * 6])]));
    images = await startImageServer('images.example.test', pictures);
    cloud = await startCloudStandIns({ sessionMode: true });
    const assetUrls = Object.fromEntries(Array.from({ length: IMAGES }, (_, i) => [`asset-${i + 1}`, images.url(`/a/${i + 1}.png?X-Amz-Signature=s`)]));
    cloud.functions['docArticles:list'] = () => [{ _id: 'art1', title: 'Closing the month', revision: 3, updatedAt: 1 }];
    cloud.functions['docArticles:exportData'] = () => ({ document: ARTICLE, uid: 'uid1', assetUrls });
    let revision = 3;
    const stored = () => ({ _id: 'art1', title: 'Closing the month', revision, categoryId: 'cat1', updatedAt: 1, document: ARTICLE, assetUrls: {} });
    cloud.functions['docArticles:get'] = stored;
    cloud.functions['docArticles:recordingContext'] = () => ({ source: { videoId: 'webVideo1', durationMs: 6000 }, intro: [], outro: [], moments: [{ momentId: 'm1', timeMs: 1200, kind: 'click', spoken: 'Open reports', frame: { kind: 'frame', videoId: 'webVideo1', timeMs: 1200 } }] });
    cloud.functions['docArticles:create'] = () => ({ articleId: 'art1', revision: 1 });
    cloud.functions['docArticles:save'] = () => ({ revision: ++revision });
    cloud.functions['kb:categories'] = () => [{ _id: 'cat1', name: 'Month end', slug: 'month-end', order: 0 }];
    cloud.functions['kb:createCategory'] = () => ({ categoryId: 'cat1' });
    cloud.functions['kb:updateCategory'] = () => null;
    cloud.functions['kb:setSummary'] = () => null;
    cloud.functions['kb:moveArticle'] = () => ({ moved: true });
    cloud.functions['kb:siteSettings'] = () => ({ site: { name: 'Acme help', slug: 'acme', live: false }, canManage: true });
    cloud.functions['kb:saveSite'] = () => null;
    cloud.functions['kbTranslate:languages'] = () => ({ enabled: true, defaultLang: 'en', others: ['fr'] });
    cloud.functions['kbTranslate:get'] = () => ({ articleId: 'art1', lang: 'fr', sourceLang: 'en', revision: 2, progress: { status: 'draft', translated: 0, outdated: 0, untranslated: 1, total: 1 }, source: [{ key: 'k1', kind: 'title', text: 'Close the month' }], entries: [] });
    cloud.functions['kbTranslate:save'] = () => ({ revision: 3, status: 'draft' });
    cloud.functions['kbTranslate:publish'] = () => null;
    main = await openSignedInMainPage(cloud, { width: 1440, height: 900, env: images.environment });
    const port = await freePort();
    await main.played.invoke('save_local_mcp_settings', { settings: { enabled: true, port } });
    const areas = { editing: 'read', export: 'none', sharing: 'none', library: 'none', screenshots: 'none', sops: 'none', docs: 'edit', bugs: 'none' };
    const { token } = await main.played.invoke('create_local_mcp_token', { name: 'Writer', permissions: areas });
    client = await connectAgent(port, token);
  });

  after(async () => {
    await client?.close();
    await main?.close();
    await cloud?.close();
    await images?.close();
  });

  it('lists the account\'s articles with their editor links', async () => {
    const [article] = await tool('doc_list', {});
    assert.deepEqual([article.articleId, article.editorUrl], ['art1', `${cloud.web.url}/docs/art1`]);
  });

  it('reads, drafts, saves, translates and files the article, and arranges the help centre, each through its function', async () => {
    const topics = [{ type: 'task', title: 'Close the month', blocks: [{ kind: 'paragraph', text: 'At month end.' }] }];
    const rows = [
      ['doc_get', { articleId: 'art1' }, 'docArticles:get', (value) => value.revision === 3],
      ['doc_get_recording_context', { videoId: 'webVideo1' }, 'docArticles:recordingContext', (value) => value.moments.length === 1],
      ['doc_create_article', { videoId: 'webVideo1', title: 'Closing' }, 'docArticles:create', (value) => value.articleId === 'art1' && typeof value.next === 'string'],
      ['doc_create_draft', { title: 'Closing', topics, description: 'Month end', categoryId: 'cat1' }, 'kb:setSummary', (value) => value.published === false],
      ['doc_save_draft', { articleId: 'art1', expectedRevision: 3, topics }, 'docArticles:save', (value) => value.revision === 4],
      ['doc_insert_screenshot', { articleId: 'art1', expectedRevision: 4, momentId: 'm1' }, 'docArticles:save', (value) => value.revision === 5],
      ['doc_translate', { articleId: 'art1', language: 'fr' }, 'kbTranslate:get', (value) => value.strings.length === 1],
      ['doc_save_translation', { articleId: 'art1', language: 'fr', strings: [{ key: 'k1', text: 'Clôturer le mois' }], publish: true }, 'kbTranslate:publish', (value) => value.status === 'published'],
      ['doc_list_categories', {}, 'kb:categories', (value) => value.categories.length === 1],
      ['doc_create_category', { name: 'Month end', visibility: 'internal' }, 'kb:createCategory', (value) => value.categoryId === 'cat1'],
      ['doc_update_category', { categoryId: 'cat1', description: '' }, 'kb:updateCategory', (value) => value.name === 'Month end'],
      ['doc_move_article', { articleId: 'art1', categoryId: 'cat1', index: 0 }, 'kb:moveArticle', (value) => value.moved === true],
      ['doc_get_help_centre', {}, 'kb:siteSettings', (value) => value.name === 'Acme help'],
      ['doc_update_help_centre', { live: true }, 'kb:saveSite', (value) => value.configured === true],
    ];
    for (const [name, args, path, holds] of rows) {
      const before = calls(path).length;
      const value = await tool(name, args);
      assert.ok(holds(value), `${name}: ${JSON.stringify(value).slice(0, 300)}`);
      assert.ok(calls(path).length > before, `${name} reached ${path}`);
    }
    assert.deepEqual(calls('kb:saveSite').at(-1).args, { name: 'Acme help', slug: 'acme', tagline: '', brandColor: '#2563eb', visibility: 'internal', live: true });
  });

  it('exports an article with 40 images fetched through the core, as DocBook and Word files a person opens', async () => {
    for (const [format, media] of [['docbook', /\/images\/image-\d\d\.png$/], ['docx', /^word\/media\/image\d+\.png$/]]) {
      const exported = await tool('doc_export', { articleId: 'art1', format });
      assert.equal(exported.missingImages, 0, format);
      assert.ok(exported.path.includes('doc-exports'), exported.path);
      const { stdout } = await run('python3', ['-c', ZIP_NAMES, exported.path]);
      const { names, bad } = JSON.parse(stdout);
      assert.equal(bad, null, `${format}: every entry reads`);
      assert.equal(names.filter((name) => media.test(name)).length, IMAGES, format);
    }
    assert.equal(images.served.length, 2 * IMAGES, 'each image fetched once per export');
    assert.deepEqual(calls('docArticles:exportData').map((call) => call.args), [{ articleId: 'art1' }, { articleId: 'art1' }]);
  });

  it('refuses an image address on this computer, and a header link of another scheme before anything is sent', async () => {
    await assert.rejects(main.played.invoke('doc_fetch_image', { url: 'https://127.0.0.1/a.png' }), /Not an image link from Vantorix/);
    const [links, settings] = [calls('kb:saveHeaderLinks').length, calls('kb:siteSettings').length];
    const result = await client.callTool({ name: 'doc_update_help_centre', arguments: { headerLinks: [{ label: 'Run', url: 'javascript:alert(1)' }] } });
    assert.equal(result.isError, true);
    assert.match(result.content[0].text, /^Link 1: /);
    assert.deepEqual([calls('kb:saveHeaderLinks').length, calls('kb:siteSettings').length], [links, settings], 'nothing was sent');
  });
});
