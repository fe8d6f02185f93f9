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
    cloud.functions['kb:categories'] = () => [];
    main = await openSignedInMainPage(cloud, { width: 1440, height: 900, env: images.environment });
    const port = await freePort();
    await main.played.invoke('save_local_mcp_settings', { settings: { enabled: true, port } });
    const none = { editing: 'none', export: 'none', sharing: 'none', library: 'none', screenshots: 'none', sops: 'none', docs: 'edit', bugs: 'none' };
    const { token } = await main.played.invoke('create_local_mcp_token', { name: 'Writer', permissions: none });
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
    const result = await client.callTool({ name: 'doc_update_help_centre', arguments: { headerLinks: [{ label: 'Run', url: 'javascript:alert(1)' }] } });
    assert.equal(result.isError, true);
    assert.match(result.content[0].text, /^Link 1: /);
    assert.deepEqual(calls('kb:saveHeaderLinks'), []);
    assert.deepEqual(calls('kb:siteSettings'), []);
  });
});
