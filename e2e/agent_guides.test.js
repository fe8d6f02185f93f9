import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { access, mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { freePort } from './support/application.js';
import { callTool, connectAgent, toolRefusal } from './support/agents_harness.js';
import { functionCalls, startCloudStandIns } from './support/cloud_stand_ins.js';
import { waitFor } from './support/deadline.js';
import { filePixels } from './support/pixels.js';
import { png } from './support/png_file.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';

const run = promisify(execFile);
const exists = (path) => access(path).then(() => true, () => false);
const SOP_ID = '3d1f7a52-6c4e-4b8a-9f21-5e0c7b9d2a14';
// Black and white stripes 4 px wide: a blur turns them grey where it lands and nowhere else.
const STRIPES = (x) => (Math.floor(x / 4) % 2 === 0 ? [0, 0, 0] : [255, 255, 255]);
const BOX = { x: 100, y: 60, width: 120, height: 40 };
const DOCUMENT = {
  version: 1,
  title: 'Send an invoice',
  blocks: [
    {
      id: 'step-a',
      kind: 'step',
      text: 'Open **Billing**',
      image: { assetId: 'shot-1', width: 400, height: 240, viewMode: 'full', suggestedRedactions: [{ id: 'shot-1-r-1', rect: BOX, kind: 'email', source: 'ocr' }] },
    },
    { id: 'step-b', kind: 'step', text: 'Click **Send**' },
  ],
};
// Lists a zip as Python's zipfile reads it: its entry names, and whether every entry's CRC checks.
const ZIP_NAMES = `
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print(json.dumps({'names': z.namelist(), 'bad': z.testzip()}))
`;
// A second guide holding every kind of block, as the review draws them in their places.
const EVERY_KIND_ID = '8c2e4b10-5a7d-4f3e-b6c1-2d9f0e8a7b35';
const EVERY_KIND = {
  version: 1,
  title: 'Every kind of block',
  blocks: [
    { id: 'video-main', kind: 'video', video: { videoId: 'web-video-1', shareUrl: 'https://vantorix.example/s/web-video-1', startMs: 0 }, caption: 'Watch it first' },
    { id: 'header-start', kind: 'header', level: 1, text: 'Before you start' },
    { id: 'text-sign-in', kind: 'text', text: 'Sign in as an **admin**.' },
    { id: 'callout-careful', kind: 'callout', tone: 'warning', title: 'Careful', text: 'Invoices cannot be unsent.' },
    { id: 'step-open', kind: 'step', text: 'Open **Billing**', image: { assetId: 'form', width: 400, height: 240, viewMode: 'full' } },
    { id: 'header-send', kind: 'header', level: 1, text: 'Send it' },
    {
      id: 'image-form',
      kind: 'image',
      image: {
        assetId: 'form',
        width: 400,
        height: 240,
        viewMode: 'full',
        suggestedRedactions: [
          { id: 'form-r-1', rect: BOX, kind: 'email', source: 'ocr' },
          { id: 'form-r-2', rect: { x: 20, y: 150, width: 80, height: 30 }, kind: 'phone', source: 'ocr' },
        ],
      },
      caption: 'The invoice form',
    },
    { id: 'callout-tip', kind: 'callout', tone: 'tip', text: 'Check the total.' },
    { id: 'step-send', kind: 'step', text: 'Click **Send**' },
  ],
};
const GUIDE_TOOLS = [
  'sop_list', 'sop_get', 'sop_create', 'sop_create_from_video', 'sop_update', 'rename_sop', 'sop_add_frame', 'sop_add_video', 'sop_blur', 'sop_delete',
  'sop_export', 'sop_import', 'sop_publish', 'sop_share', 'sop_upload',
];
const BUG_TOOLS = ['list_bug_report_formats', 'bug_get_recording_context', 'get_video_diagnostics', 'bug_save_report'];

describe('agents work on the guides of this computer and the bug reports of the account through the library window', () => {
  let cloud;
  let main;
  let editor;
  let reader;
  let draft;
  const calls = (path) => functionCalls(cloud, path);
  const tool = (name, args, client = editor) => callTool(client, name, args);
  const refusal = (name, args, client = editor) => toolRefusal(client, name, args);
  const stored = async () => ({
    document: JSON.parse(await readFile(join(draft, 'sop.json'), 'utf8')),
    revision: JSON.parse(await readFile(join(draft, 'revision.json'), 'utf8')).revision,
  });

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    let cloudRevision = 1;
    cloud.functions['sops:create'] = () => ({ sopId: 'sopAgent', revision: cloudRevision });
    cloud.functions['sops:registerAsset'] = ({ storageId }) => ({ assetId: `cloud-${storageId}` });
    cloud.functions['sops:save'] = () => ({ revision: ++cloudRevision });
    cloud.functions['bugReports:agentSave'] = (args) => ({ reportId: args.reportId ?? 'report-1', saved: true });
    main = await openSignedInMainPage(cloud, { width: 1440, height: 900 });
    draft = join(main.app.libraryDir, 'sops', SOP_ID);
    await mkdir(join(draft, 'assets'), { recursive: true });
    await writeFile(join(draft, 'capture.json'), JSON.stringify({ format: 'vantorix.sop-capture', version: 1, id: SOP_ID, createdAt: 1, updatedAt: 1, status: 'done', events: [] }));
    await writeFile(join(draft, 'sop.json'), JSON.stringify(DOCUMENT));
    await writeFile(join(draft, 'revision.json'), JSON.stringify({ revision: 4 }));
    await writeFile(join(draft, 'assets', 'shot-1.png'), png(400, 240, STRIPES));
    const port = await freePort();
    await main.played.invoke('save_local_mcp_settings', { settings: { enabled: true, port } });
    const none = { editing: 'none', export: 'none', sharing: 'none', library: 'none', screenshots: 'none', sops: 'none', docs: 'none', bugs: 'none' };
    const full = await main.played.invoke('create_local_mcp_token', { name: 'Writer', permissions: { ...none, library: 'read', sharing: 'edit', sops: 'edit', bugs: 'edit' } });
    const readOnly = await main.played.invoke('create_local_mcp_token', { name: 'Reader', permissions: { ...none, sops: 'read' } });
    editor = await connectAgent(port, full.token);
    reader = await connectAgent(port, readOnly.token);
  });

  after(async () => {
    await editor?.close();
    await reader?.close();
    await main?.close();
    await cloud?.close();
  });

  it("shows each token the guide and bug tools its areas allow, with their schemas", async () => {
    const names = (await editor.listTools()).tools.map((entry) => entry.name);
    assert.deepEqual(names.filter((name) => GUIDE_TOOLS.includes(name)), GUIDE_TOOLS);
    assert.deepEqual(names.filter((name) => BUG_TOOLS.includes(name)), BUG_TOOLS);
    const read = (await reader.listTools()).tools;
    assert.deepEqual(read.map((entry) => entry.name), ['sop_list', 'sop_get', 'sop_export']);
    const update = (await editor.listTools()).tools.find((entry) => entry.name === 'sop_update');
    assert.deepEqual(update.inputSchema.required, ['sopId', 'expectedRevision', 'operations']);
    assert.equal(update.annotations.destructiveHint, true);
    await assert.rejects(reader.callTool({ name: 'sop_update', arguments: { sopId: SOP_ID, expectedRevision: 4, operations: [{ type: 'set_title', title: 'x' }] } }), /sop_update needs Guides \(SOPs\): Edit/);
  });

  it('reads the guide with its pending blur, and refuses to upload it before anything is sent', async () => {
    const view = await tool('sop_get', { sopId: SOP_ID }, reader);
    assert.equal(view.revision, 4);
    assert.deepEqual(view.pendingBlurs, [{ stepId: 'step-a', step: 1, suggestions: [{ id: 'shot-1-r-1', kind: 'email', label: 'Email address' }] }]);
    assert.equal(view.imagePaths['shot-1'], join(draft, 'assets', 'shot-1.png'));
    assert.equal(JSON.stringify(view.document).includes('suggestedRedactions'), false);
    assert.match(await refusal('sop_upload', { sopId: SOP_ID }), /^Not uploaded: Vozur Uriv found 1 possible private detail that is not blurred: step 1 \(Email address\)\./);
    assert.deepEqual(calls('sops:create'), [], 'nothing was sent');
  });

  it('blurs the detail into a new image whose pixels change only in its box, and the open review reloads', async () => {
    // The owner has the guide open in the review while the agent works on it.
    await main.page.reload();
    await main.page.locator('[data-screen="library"]').waitFor();
    await main.page.getByRole('tab', { name: /^SOPs/ }).click();
    await main.page.locator(`[data-library-item="sop:${SOP_ID}"]`).click();
    await main.page.locator('[data-screen="sop"]').waitFor();
    const blurred = await tool('sop_blur', { sopId: SOP_ID, expectedRevision: 4 });
    assert.deepEqual(blurred.pendingBlurs, []);
    const { document, revision } = await stored();
    assert.equal(revision, 5);
    assert.deepEqual([document.blocks[0].image.assetId, document.blocks[0].image.sourceAssetId], ['shot-1.blur-1', 'shot-1']);
    const points = [[BOX.x + 10, BOX.y + 10], [BOX.x + 14, BOX.y + 20], [20, 20], [300, 200]];
    const before = await filePixels(main.page, join(draft, 'assets', 'shot-1.png'), points);
    const after = await filePixels(main.page, join(draft, 'assets', 'shot-1.blur-1.png'), points);
    assert.deepEqual(after.size, [400, 240]);
    assert.notDeepEqual(after.rgb.slice(0, 2), before.rgb.slice(0, 2), 'the box is blurred');
    assert.deepEqual(after.rgb.slice(2), before.rgb.slice(2), 'outside the box nothing changed');
    await waitFor('the review to show the blurred image', async () =>
      (await main.page.locator('[data-screen="sop"] img[src*="shot-1.blur-1"]').count()) > 0 ? true : undefined,
    );
  });

  it('edits and renames the guide in one revision each, and the review shows the edit', async () => {
    const updated = await tool('sop_update', {
      sopId: SOP_ID,
      expectedRevision: 5,
      operations: [
        { type: 'insert_blocks', after: 'step-a', blocks: [{ kind: 'callout', tone: 'tip', text: 'Check the **total** first.' }] },
        { type: 'update_block', id: 'step-b', patch: { text: 'Click **Send invoice**' } },
      ],
    });
    assert.equal(updated.revision, 6);
    assert.match(await refusal('sop_update', { sopId: SOP_ID, expectedRevision: 5, operations: [{ type: 'set_summary', summary: '' }] }), /changed since you read it/);
    assert.deepEqual(await tool('rename_sop', { sopId: SOP_ID, title: 'Send an invoice to a client' }), {
      sopId: SOP_ID,
      title: 'Send an invoice to a client',
      previousTitle: 'Send an invoice',
      revision: 7,
      changed: true,
    });
    const { document } = await stored();
    assert.deepEqual(document.blocks.map((block) => block.kind), ['step', 'callout', 'step']);
    await waitFor('the review to show the agent\'s edit', async () =>
      (await main.page.locator('[data-screen="sop"]').innerText()).includes('Send invoice') ? true : undefined,
    );
    // The agent's callout is drawn between the two steps, with the heading and markup the exports give it.
    const callout = main.page.locator('[data-screen="sop"] li[data-callout-id] [data-callout-content]');
    assert.equal(await callout.count(), 1);
    assert.equal((await callout.innerText()).replace(/\s+/g, ' ').trim(), 'Tip Check the total first.');
    assert.equal(await callout.locator('strong').last().innerText(), 'total');
    assert.deepEqual(
      await main.page.locator('[data-screen="sop"] ol > li').evaluateAll((items) => items.map((item) => (item.dataset.stepId ? 'step' : item.dataset.calloutId ? 'callout' : '?'))),
      ['step', 'callout', 'step'],
    );
    await shoot(main.page, 'agent-guides-review-after-edit');
  });

  it('exports every format as a file a person opens, without the unblurred original', async () => {
    for (const format of ['markdown', 'html', 'kivvel', 'json', 'markdown-zip', 'html-site', 'json-zip', 'docx']) {
      const exported = await tool('sop_export', { sopId: SOP_ID, format }, reader);
      assert.ok(exported.path.startsWith(join(draft, 'exports')), exported.path);
      const bytes = await readFile(exported.path);
      assert.equal(bytes.length, exported.bytes, format);
      if (format.endsWith('zip') || format === 'docx') {
        const { stdout } = await run('python3', ['-c', ZIP_NAMES, exported.path]);
        const { names, bad } = JSON.parse(stdout);
        assert.equal(bad, null, `${format}: every entry reads`);
        assert.ok(names.length > 1, format);
        if (format === 'json-zip') assert.ok(names.some((name) => name.endsWith('sop.json')), format);
      } else {
        const text = bytes.toString('utf8');
        assert.equal(text.includes('shot-1.png'), false, `${format} names no original`);
        if (format === 'json') assert.match(text, new RegExp(`"uid": "${SOP_ID.replaceAll('-', '')}"`));
        if (format === 'markdown') assert.match(text, /\.\.\/assets\/shot-1\.blur-1\.png/);
      }
    }
  });

  it('imports its own export as a new revision, and another person\'s file as a new guide without images', async () => {
    const exported = await tool('sop_export', { sopId: SOP_ID, format: 'json' });
    const own = await tool('sop_import', { path: exported.path });
    assert.deepEqual([own.sopId, own.existing, own.droppedImages, own.revision], [SOP_ID, true, 0, 8]);
    const theirs = JSON.parse(await readFile(exported.path, 'utf8'));
    theirs.uid = 'ab'.repeat(16);
    const made = await tool('sop_import', { json: theirs });
    assert.equal(made.existing, false);
    assert.equal(made.droppedImages, 1);
    const other = JSON.parse(await readFile(join(main.app.libraryDir, 'sops', made.sopId, 'sop.json'), 'utf8'));
    assert.equal(JSON.stringify(other).includes('shot-1'), false);
    assert.deepEqual(other.source, { kind: 'import' });
    assert.equal(await refusal('sop_import', { path: join(main.app.dataDir, 'local-mcp-tokens.json') }), 'That file does not exist', 'the data folder is not read');
    await tool('sop_delete', { sopId: made.sopId });
    assert.equal(await exists(join(main.app.libraryDir, 'sops', made.sopId)), false);
  });

  it('uploads the blurred guide with its shown image only, with the exact arguments the account gets', async () => {
    const uploaded = await tool('sop_upload', { sopId: SOP_ID });
    assert.equal(uploaded.cloudSopId, 'sopAgent');
    assert.equal(uploaded.url, `${cloud.web.url}/sops/sopAgent`);
    const registered = calls('sops:registerAsset');
    assert.equal(registered.length, 1, 'one shown image, the original stays here');
    assert.deepEqual([...cloud.stored.values()].map((file) => file.fileName), ['shot-1.blur-1.png']);
    const [save] = calls('sops:save');
    assert.equal(save.args.sopId, 'sopAgent');
    assert.equal(JSON.stringify(save.args.document).includes('"shot-1"'), false);
    assert.equal(JSON.parse(await readFile(join(draft, 'cloud.json'), 'utf8')).sopId, 'sopAgent');
  });

  it("saves a bug report on the account with the backend's step names", async () => {
    const saved = await tool('bug_save_report', { videoId: 'web-video-1', title: 'Checkout fails', fields: { severity: 2 }, steps: [{ text: 'Open the cart', t_ms: 1200 }, 'bare'] });
    assert.deepEqual(saved, { reportId: 'report-1', saved: true });
    assert.deepEqual(calls('bugReports:agentSave').map((call) => call.args), [
      { videoId: 'web-video-1', title: 'Checkout fails', fields: { severity: '2' }, steps: [{ text: 'Open the cart', tMs: 1200 }, { text: '' }] },
    ]);
  });

  it('draws every kind of block in its place, and edits, moves and deletes each there', async () => {
    const folder = join(main.app.libraryDir, 'sops', EVERY_KIND_ID);
    await mkdir(join(folder, 'assets'), { recursive: true });
    await writeFile(join(folder, 'capture.json'), JSON.stringify({ format: 'vantorix.sop-capture', version: 1, id: EVERY_KIND_ID, createdAt: 2, updatedAt: 2, status: 'done', events: [] }));
    await writeFile(join(folder, 'sop.json'), JSON.stringify(EVERY_KIND));
    await writeFile(join(folder, 'revision.json'), JSON.stringify({ revision: 1 }));
    await writeFile(join(folder, 'assets', 'form.png'), png(400, 240, STRIPES));
    const saved = async (what, check) =>
      waitFor(what, async () => {
        const document = JSON.parse(await readFile(join(folder, 'sop.json'), 'utf8'));
        return check(document) ? document : undefined;
      });
    const block = (document, id) => document.blocks.find((candidate) => candidate.id === id);

    await main.page.reload();
    await main.page.locator('[data-screen="library"]').waitFor();
    await main.page.getByRole('tab', { name: /^SOPs/ }).click();
    await main.page.locator(`[data-library-item="sop:${EVERY_KIND_ID}"]`).click();
    const review = main.page.locator('[data-screen="sop"]');
    await review.waitFor();
    const kinds = () => review.locator('ol > li').evaluateAll((items) => items.map((item) => (item.dataset.stepId ? 'step' : item.dataset.calloutId ? 'callout' : item.dataset.blockKind)));
    assert.deepEqual(await kinds(), ['header', 'text', 'callout', 'step', 'header', 'image', 'callout', 'step'], 'the video is in its own section');
    assert.equal(await review.locator('[data-video-block="video-main"]').count(), 1);
    // The main video stays above the steps: nothing moves up past it.
    assert.equal(await review.locator('li[data-block-id="header-start"]').getByRole('button', { name: 'Move up' }).isDisabled(), true);
    const text = review.locator('li[data-block-kind="text"]');
    assert.equal(await text.locator('strong').innerText(), 'admin', 'inline markup drawn');
    const headers = review.locator('li[data-block-kind="header"]');
    assert.deepEqual(await headers.evaluateAll((items) => items.map((item) => item.innerText.split('\n')[0])), ['Before you start', 'Send it']);
    const callouts = review.locator('li[data-callout-id] [data-callout-content]');
    assert.deepEqual(await callouts.evaluateAll((items) => items.map((item) => item.innerText.replace(/\s+/g, ' ').trim())), ['Careful Invoices cannot be unsent.', 'Tip Check the total.']);
    const image = review.locator('li[data-block-kind="image"]');
    await image.locator('img').evaluate((img) => img.decode());
    assert.equal(await image.locator('img').evaluate((img) => img.naturalWidth), 400);
    assert.equal(await image.locator('figcaption').innerText(), 'The invoice form');
    assert.equal(await review.getByText(/^Vozur Uriv found 2 things that may be private\./).count(), 1, "the image block's suggestions are counted");
    assert.deepEqual((await image.getByRole('button', { name: /^Blur/ }).allInnerTexts()).map((name) => name.trim()), ['Blur email address', 'Blur phone number', 'Blur all']);
    // Step numbers count steps only, whatever stands between them.
    assert.deepEqual(await review.locator('li[data-step-id] > div:first-child').allInnerTexts(), ['1', '2']);
    await shoot(main.page, 'agent-guides-review-every-block');
    await review.locator('li[data-step-id="step-send"]').scrollIntoViewIfNeeded();
    await shoot(main.page, 'agent-guides-review-every-block-lower');

    await text.getByRole('button', { name: /admin/ }).click();
    await review.getByLabel('Text', { exact: true }).fill('  Sign in as an **owner**.\n');
    await review.getByLabel('Text', { exact: true }).press('Control+Enter');
    await saved('the text block', (d) => block(d, 'text-sign-in')?.text === 'Sign in as an **owner**.');

    const careful = review.locator('li[data-callout-id="callout-careful"]');
    await careful.getByRole('combobox', { name: 'Callout tone' }).click();
    await main.page.getByRole('option', { name: 'Important' }).click();
    await careful.getByRole('button', { name: 'Invoices cannot be unsent.' }).click();
    await review.getByLabel('Callout text').fill('Sent invoices **cannot** be recalled.');
    await shoot(main.page, 'agent-guides-review-callout-editing');
    await review.getByLabel('Callout text').blur();
    const tip = review.locator('li[data-callout-id="callout-tip"]');
    await tip.getByRole('button', { name: 'Tip' }).click();
    await review.getByLabel('Callout title').fill('Before sending');
    await review.getByLabel('Callout title').press('Enter');
    let document = await saved('the callouts', (d) => block(d, 'callout-tip')?.title === 'Before sending' && block(d, 'callout-careful')?.text.startsWith('Sent'));
    assert.deepEqual(block(document, 'callout-careful'), { id: 'callout-careful', kind: 'callout', tone: 'danger', text: 'Sent invoices **cannot** be recalled.', title: 'Careful' });
    assert.equal(await careful.getAttribute('data-tone'), 'danger');

    const send = review.locator('li[data-block-id="header-send"]');
    await send.getByRole('combobox', { name: 'Header level' }).click();
    await main.page.getByRole('option', { name: 'Subsection' }).click();
    await send.getByRole('button', { name: 'Send it' }).click();
    await review.getByLabel('Header text').fill('Send   the invoice');
    await review.getByLabel('Header text').press('Enter');
    await image.getByRole('button', { name: 'The invoice form' }).click();
    await review.getByLabel('Image caption').fill('');
    await review.getByLabel('Image caption').press('Enter');
    document = await saved('the header and the caption', (d) => block(d, 'header-send')?.text === 'Send the invoice' && block(d, 'image-form')?.caption === undefined);
    assert.equal(block(document, 'header-send').level, 2);
    assert.equal(await send.getAttribute('data-level'), '2');
    // Escape leaves a field without a change.
    await send.getByRole('button', { name: 'Send the invoice' }).click();
    await review.getByLabel('Header text').fill('Thrown away');
    await review.getByLabel('Header text').press('Escape');
    assert.equal(await send.getByRole('button', { name: 'Send the invoice' }).count(), 1);

    await image.getByRole('button', { name: 'Move up' }).click();
    await review.locator('li[data-block-kind="text"]').getByRole('button', { name: 'Delete text' }).click();
    await main.page.getByText('Delete this text?').waitFor();
    await main.page.getByRole('dialog').getByRole('button', { name: 'Delete text' }).click();
    document = await saved('the move and the delete', (d) => block(d, 'text-sign-in') === undefined && d.blocks[4]?.id === 'image-form');
    assert.deepEqual(document.blocks.map((b) => b.id), ['video-main', 'header-start', 'callout-careful', 'step-open', 'image-form', 'header-send', 'callout-tip', 'step-send']);
    assert.deepEqual(await kinds(), ['header', 'callout', 'step', 'image', 'header', 'callout', 'step']);
    assert.equal(block(document, 'header-send').text, 'Send the invoice', 'the text left with Escape was not saved');
    await review.locator('[data-save-status="saved"]').waitFor();
    await shoot(main.page, 'agent-guides-review-every-block-edited');

    // The image block's suggestions are blurred, dismissed and undone as a step's are; the step
    // showing the same picture keeps it.
    await image.getByRole('button', { name: 'Blur email address' }).click();
    document = await saved('the image block blurred', (d) => block(d, 'image-form')?.image.assetId === 'form.blur-1');
    assert.equal(block(document, 'image-form').image.sourceAssetId, 'form');
    assert.deepEqual(block(document, 'image-form').image.suggestedRedactions.map((s) => s.id), ['form-r-2']);
    assert.deepEqual(block(document, 'step-open').image, { assetId: 'form', width: 400, height: 240, viewMode: 'full' });
    const points = [[BOX.x + 10, BOX.y + 10], [BOX.x + 14, BOX.y + 20], [300, 200]];
    const before = await filePixels(main.page, join(folder, 'assets', 'form.png'), points);
    const blurred = await filePixels(main.page, join(folder, 'assets', 'form.blur-1.png'), points);
    assert.notDeepEqual(blurred.rgb.slice(0, 2), before.rgb.slice(0, 2), 'the box is blurred');
    assert.deepEqual(blurred.rgb.slice(2), before.rgb.slice(2), 'outside the box nothing changed');
    await image.locator('img[src*="form.blur-1"]').waitFor();
    assert.equal(await review.getByText(/^Vozur Uriv found 1 thing that may be private\./).count(), 1);
    await image.getByRole('button', { name: 'Undo' }).scrollIntoViewIfNeeded();
    await shoot(main.page, 'agent-guides-review-image-block-blurred');
    await image.getByRole('button', { name: 'Dismiss suggestion' }).click();
    document = await saved('the suggestion dismissed', (d) => block(d, 'image-form')?.image.suggestedRedactions === undefined);
    assert.equal(await review.getByText(/that may be private/).count(), 0);
    await image.getByRole('button', { name: 'Undo' }).click();
    document = await saved('the blur undone', (d) => block(d, 'image-form')?.image.assetId === 'form');
    assert.deepEqual(block(document, 'image-form').image, { assetId: 'form', width: 400, height: 240, viewMode: 'full' });
  });
});
