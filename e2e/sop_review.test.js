import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { access, mkdtemp, readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { waitFor } from './support/deadline.js';
import { invokeAsWindow } from './support/editor_page.js';
import { openMainPage } from './support/main_page.js';
import { filePixels } from './support/pixels.js';
import { shoot } from './support/screenshots.js';
import { startXvfb } from './support/xvfb.js';

const run = promisify(execFile);
// The white window of another program that the user clicks in, on the black desktop of Xvfb.
const TARGET = { x: 200, y: 200, width: 240, height: 160 };
// A suggested blur across the window's left edge: half black desktop, half white window.
const SUGGESTION = { id: 'r-edge', rect: { x: 180, y: 250, width: 40, height: 20 }, kind: 'email', source: 'ocr' };
// Lists a zip as Python's zipfile reads it: each entry's name and method, and the text of its sop.json.
const ZIP_LISTING = `
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    infos = z.infolist()
    envelope = next(i for i in infos if i.filename.endswith('/sop.json'))
    print(json.dumps({'entries': [[i.filename, i.compress_type] for i in infos], 'envelope': z.read(envelope).decode()}))
`;
// A Word file's media parts, its drawings and its text, as Python reads its XML.
const WORD_PARTS = `
import json, sys, zipfile
import xml.etree.ElementTree as ET
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
with zipfile.ZipFile(sys.argv[1]) as z:
    root = ET.fromstring(z.read('word/document.xml'))
    media = sorted(n for n in z.namelist() if n.startswith('word/media/'))
    print(json.dumps({'media': media, 'drawings': len(root.findall('.//' + W + 'drawing')),
                      'text': ' '.join(t.text or '' for t in root.iter(W + 't'))}))
`;
const exists = (path) => access(path).then(() => true, () => false);

describe('the SOP review of a real capture', () => {
  let xvfb;
  let main;
  let target;
  let id;

  const xdotool = (...args) => run('xdotool', args, { env: { ...process.env, DISPLAY: xvfb.display } });
  const invoke = (command, args = {}) => invokeAsWindow(main.page, command, args);
  const draft = () => invoke('get_sop_draft', { id });
  const review = () => main.page.locator('[data-screen="sop"]');
  const status = () => review().locator('[data-save-status]');
  const stepTexts = async () => (await draft()).document.blocks.filter((b) => b.kind === 'step').map((b) => b.text);
  const savedAt = (revision) => waitFor(`revision ${revision}`, async () => ((await draft()).revision === revision ? true : undefined));
  const idle = () => waitFor('the review to save', async () => ((await status().getAttribute('data-save-status')) === 'saved' ? true : undefined));
  // A second writer saves the draft as stored, changed by `change`, on the revision it read.
  const secondWriter = async (change) => {
    const stored = await draft();
    return invoke('save_sop_document', { id, document: change(structuredClone(stored.document)), baseRevision: stored.revision });
  };
  const withSuggestion = (document) => {
    document.blocks.find((b) => b.kind === 'step').image.suggestedRedactions = [SUGGESTION];
    return document;
  };

  before(async () => {
    xvfb = await startXvfb({ width: 800, height: 600 });
    main = await openMainPage({ env: { DISPLAY: xvfb.display } });
    await main.page.setViewportSize({ width: 1280, height: 900 });
    target = spawn('xev', ['-geometry', `${TARGET.width}x${TARGET.height}+${TARGET.x}+${TARGET.y}`, '-name', 'target'], {
      env: { ...process.env, DISPLAY: xvfb.display },
      stdio: 'ignore',
    });
    await waitFor('the window to click in', async () => ((await xdotool('search', '--name', 'target').catch(() => null))?.stdout.trim() ? true : undefined));
    await main.page.locator('[data-screen="library"]').waitFor();
  });

  after(async () => {
    target?.kill('SIGTERM');
    await main?.close();
    await xvfb?.stop();
  });

  it('opens by "open-sop" after the capture and saves its first guide at revision 1', async () => {
    await invoke('start_sop_capture', { withoutAccessibility: true });
    for (const [n, [x, y]] of [[260, 240], [380, 330], [300, 300]].entries()) {
      await xdotool('mousemove', String(x), String(y), 'click', '1');
      await waitFor(`step ${n + 1}`, async () => ((await invoke('sop_capture_state')).stepCount === n + 1 ? true : undefined));
    }
    id = await invoke('finish_sop_capture');
    await review().waitFor();
    await savedAt(1);
    await idle();
    assert.equal(await review().getByText('Saved on this computer').count(), 1);
    assert.equal(await review().locator('li[data-step-id]').count(), 3);
    const { capture } = (await draft()).capture;
    const footer = ['Captured without Accessibility (names read from the screen)', capture.typing ? '' : ' · typing not captured',
      capture.latency.savedP50 === undefined ? '' : ` · each screenshot saved ${capture.latency.savedP50} ms after its click (median)`].join('');
    await review().getByText(footer, { exact: true }).waitFor();
    const first = review().locator('li[data-step-id] img').first();
    await waitFor('the screenshot to load', async () => ((await first.evaluate((img) => img.complete && img.naturalWidth)) === 800 ? true : undefined));
    await shoot(main.page, 'sop-review');
  });

  it('saves an edited text, a moved step and a deleted one, each on the next revision', async () => {
    const texts = await stepTexts();
    const firstCard = review().locator('li[data-step-id]').first();
    await firstCard.getByTitle('Click to edit (use **double asterisks** for bold)').click();
    await review().getByLabel('Step 1 text').fill('  Open the **target** window  ');
    await review().getByLabel('Step 1 text').press('Enter');
    await savedAt(2);
    assert.deepEqual(await stepTexts(), ['Open the **target** window', texts[1], texts[2]]);
    assert.equal((await draft()).document.blocks[0].textEdited, true);

    await review().locator('li[data-step-id]').nth(1).getByRole('button', { name: 'Move up' }).click();
    await savedAt(3);
    assert.deepEqual(await stepTexts(), [texts[1], 'Open the **target** window', texts[2]]);

    await review().locator('li[data-step-id]').nth(2).getByRole('button', { name: 'Delete step' }).click();
    await main.page.getByText('Delete step 3? Its screenshot is removed from this computer.').waitFor();
    await main.page.getByRole('dialog').getByRole('button', { name: 'Delete step' }).click();
    await savedAt(4);
    assert.deepEqual(await stepTexts(), [texts[1], 'Open the **target** window']);
    await idle();
  });

  it("shows the conflict banner when a second writer saved under the user's edit, and keeps the user's on request", async () => {
    await secondWriter(withSuggestion);
    await review().getByLabel('SOP title').fill('Reviewed by hand');
    const banner = review().locator('[data-banner="conflict"]');
    await banner.waitFor();
    await banner.getByText('An AI agent changed this guide while you had unsaved changes.').waitFor();
    assert.equal(await status().textContent(), 'Unsaved');
    await main.page.evaluate(() => document.activeElement?.blur());
    await banner.scrollIntoViewIfNeeded();
    await shoot(main.page, 'sop-review-conflict');
    await banner.getByRole('button', { name: 'Keep my changes' }).click();
    await savedAt(6);
    await banner.waitFor({ state: 'detached' });
    const stored = (await draft()).document;
    assert.equal(stored.title, 'Reviewed by hand');
    assert.equal(stored.blocks[0].image.suggestedRedactions, undefined, "the user's document replaced the other writer's");
  });

  it('loads the other writer\'s version on "Load latest (discard mine)"', async () => {
    await secondWriter(withSuggestion);
    await review().getByLabel('SOP title').fill('Lost edit');
    const banner = review().locator('[data-banner="conflict"]');
    await banner.waitFor();
    await banner.getByRole('button', { name: 'Load latest (discard mine)' }).click();
    await banner.waitFor({ state: 'detached' });
    assert.equal(await review().getByLabel('SOP title').inputValue(), 'Reviewed by hand');
    await review().getByText('Vozur Uriv found 1 thing that may be private. Blur or dismiss each below.').waitFor();
    assert.equal((await draft()).revision, 7, 'loading saves nothing');
  });

  it('blurs the suggestion into a new PNG beside its source and undoes it back to the source', async () => {
    const sourceId = (await draft()).document.blocks[0].image.assetId;
    const assets = (await draft()).assetsDir;
    await review().getByRole('button', { name: 'Blur email address' }).click();
    await savedAt(8);
    const blurred = (await draft()).document.blocks[0].image;
    assert.equal(blurred.assetId, `${sourceId}.blur-1`);
    assert.equal(blurred.sourceAssetId, sourceId);
    assert.equal(blurred.suggestedRedactions, undefined);
    assert.ok(await exists(join(assets, `${sourceId}.blur-1.png`)));
    // Either side of the window's edge: pure black and white in the source, mixed where blurred.
    const edge = [[196, 260], [204, 260]];
    const source = await filePixels(main.page, join(assets, `${sourceId}.png`), edge);
    const after = await filePixels(main.page, join(assets, `${sourceId}.blur-1.png`), edge);
    assert.deepEqual(source.rgb, [[0, 0, 0], [255, 255, 255]]);
    assert.deepEqual(after.size, [800, 600]);
    assert.ok(after.rgb[0][0] > 20 && after.rgb[1][0] < 235, `blurred edge ${JSON.stringify(after.rgb)}`);
    await review().getByText('Blurred').waitFor();
    const card = review().locator('li[data-step-id]').first();
    await waitFor('the blurred screenshot', async () => ((await card.locator('[data-asset-id]').getAttribute('data-asset-id')) === `${sourceId}.blur-1` ? true : undefined));
    await card.locator('img').evaluate((img) => img.decode());
    await shoot(main.page, 'sop-review-blurred-step');

    await card.getByTitle('Remove this blur').click();
    await savedAt(9);
    const undone = (await draft()).document.blocks[0].image;
    assert.equal(undone.assetId, sourceId);
    assert.equal(undone.sourceAssetId, undefined);
    assert.equal(undone.annotations, undefined);
    assert.ok((await readdir(assets)).includes(`${sourceId}.png`));
  });

  it('opens a step screenshot in the screenshot editor and applies its result as a new image of the step', async () => {
    const before = (await draft()).document.blocks[0].image;
    const revision = (await draft()).revision;
    await review().locator('li[data-step-id]').first().getByRole('button', { name: 'Annotate, blur or crop' }).click();
    const apply = main.page.getByRole('button', { name: 'Apply to step' });
    await apply.waitFor();
    await main.page.getByRole('dialog', { name: 'Step 1 screenshot' }).waitFor();
    await shoot(main.page, 'sop-review-annotate');
    await apply.click();
    await main.page.getByText('Screenshot updated').waitFor();
    await savedAt(revision + 1);
    const after = (await draft()).document.blocks[0].image;
    assert.equal(after.sourceAssetId, before.assetId);
    assert.match(after.assetId, new RegExp(`^${before.assetId}\\.blur-\\d+$`));
    assert.equal(after.annotations.width, 800);
    assert.ok(await exists(join((await draft()).assetsDir, `${after.assetId}.png`)));
  });

  it('exports the guide as files a user opens: zips in Python, the page in Chromium, each read back as a guide', async () => {
    // Inside the library, which the web views may read, as the user's own folder would be.
    const folder = await mkdtemp(join(main.app.libraryDir, 'exports-'));
    const exported = async (choice, name) => {
      const path = join(folder, name);
      await main.app.control('dialog-answer', { paths: [path] });
      await review().getByRole('button', { name: 'Export' }).click();
      await main.page.locator('[data-sop-export]').getByRole('button', { name: new RegExp(`^${choice}`) }).click();
      await waitFor(`${name} to be written`, async () => ((await exists(path)) ? true : undefined));
      await main.page.locator('[data-sop-export]').waitFor({ state: 'detached' });
      return path;
    };
    const stored = (await draft()).document;
    const markdown = await exported('Markdown', 'guide.zip');
    // What Python's zipfile sees: the layout, each entry's method, and the envelope's exact bytes.
    const listing = JSON.parse((await run('python3', ['-c', ZIP_LISTING, markdown])).stdout);
    assert.deepEqual(listing.entries.map(([name]) => name), ['reviewed-by-hand-draft/README.md', 'reviewed-by-hand-draft/images/step-01.png',
      'reviewed-by-hand-draft/images/step-02.png', 'reviewed-by-hand-draft/sop.json']);
    assert.deepEqual(listing.entries.map(([, method]) => method), [8, 0, 0, 8], 'texts deflated, images stored');
    const envelope = JSON.parse(listing.envelope);
    assert.ok(listing.envelope.startsWith('{\n  "format": "vantorix.sop/v1",\n  "uid": "') && listing.envelope.endsWith('}\n'));
    assert.equal(envelope.uid, id.replaceAll('-', '').toLowerCase());
    assert.deepStrictEqual(envelope.document, stored);
    assert.deepEqual(Object.values(envelope.assets), ['images/step-01.png', 'images/step-02.png']);

    // The Word file: python-docx is not installed here, so its parts are read as Python's zipfile sees them.
    const word = JSON.parse((await run('python3', ['-c', WORD_PARTS, await exported('Word document', 'guide.docx')])).stdout);
    assert.deepEqual(word.media, ['word/media/image1.png', 'word/media/image2.png']);
    assert.equal(word.drawings, 2);
    assert.ok(word.text.includes('Reviewed by hand') && word.text.includes('2. Open the target window'), word.text);

    const guideFile = await exported('Vantorix guide file', 'guide-file.zip');
    const page = await exported('Web page', 'guide.html');
    const readBack = await main.page.evaluate(async (files) => {
      const { read_guide_file } = await import('/assets/guide_document.js');
      const { browserNetwork, create_window_client } = await import('/assets/window_client.js');
      const { bridge } = create_window_client(location.href, browserNetwork());
      const results = [];
      for (const file of files) {
        const read = await read_guide_file(await (await fetch(bridge.convertFileSrc(file))).blob());
        results.push({ title: read.envelope.document.title, files: read.files.size, folder: read.folder });
      }
      return results;
    }, [markdown, guideFile]);
    assert.deepEqual(readBack, [
      { title: 'Reviewed by hand', files: 2, folder: 'reviewed-by-hand-draft/' },
      { title: 'Reviewed by hand', files: 2, folder: 'reviewed-by-hand-draft/' },
    ]);

    // The page as a user opens it: every image shown from inside the file, nothing fetched.
    const viewer = await main.page.context().newPage();
    const fetched = [];
    viewer.on('request', (request) => fetched.push(request.url()));
    await viewer.setContent(await readFile(page, 'utf8'));
    const shown = await viewer.locator('img').evaluateAll((images) => Promise.all(images.map((img) => img.decode().then(() => img.naturalWidth))));
    assert.deepEqual(shown, [800, 800]);
    assert.deepEqual(fetched, []);
    const pdf = await viewer.pdf();
    assert.equal(pdf.subarray(0, 5).toString(), '%PDF-');
    await viewer.close();
  });

  it('prints the guide from the web view under its base name and copies it for pasting as HTML and text', async () => {
    const choose = async (choice, shot) => {
      await review().getByRole('button', { name: 'Export' }).click();
      if (shot !== undefined) await shoot(main.page, shot);
      await main.page.locator('[data-sop-export]').getByRole('button', { name: new RegExp(`^${choice}`) }).click();
      await main.page.locator('[data-sop-export]').waitFor({ state: 'detached' });
    };
    await choose('PDF', 'sop-export-dialog');
    const print = main.page.frameLocator('iframe[data-guide-print]');
    assert.equal(await main.page.locator('iframe[data-guide-print]').getAttribute('data-guide-print'), 'reviewed-by-hand-draft');
    const printed = await print.locator('body').evaluate(async (body) => ({
      title: body.ownerDocument.title,
      images: await Promise.all([...body.querySelectorAll('img')].map((img) => img.decode().then(() => img.naturalWidth))),
    }));
    assert.deepEqual(printed, { title: 'reviewed-by-hand-draft', images: [800, 800] });
    // The same page as the print dialog's "Save as PDF" writes it.
    const viewer = await main.page.context().newPage();
    await viewer.setContent(await main.page.locator('iframe[data-guide-print]').evaluate((frame) => frame.srcdoc));
    assert.equal((await viewer.pdf()).subarray(0, 5).toString(), '%PDF-');
    await viewer.close();

    await main.page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(main.page.url()).origin });
    await choose('Copy for pasting');
    const pasted = await main.page.evaluate(async () => {
      const [item] = await navigator.clipboard.read();
      const read = async (type) => (await item.getType(type)).text();
      return { types: [...item.types].sort(), html: await read('text/html'), text: await read('text/plain') };
    });
    assert.deepEqual(pasted.types, ['text/html', 'text/plain']);
    assert.equal(pasted.html.match(/src="data:image\/png;base64,/g)?.length, 2);
    assert.ok(pasted.text.startsWith('# Reviewed by hand\n') && /^2\. .+/m.test(pasted.text), JSON.stringify(pasted.text));
  });

  it("opens from the library's SOP card with the saved guide", async () => {
    await idle();
    const { revision } = await draft();
    await main.page.getByRole('button', { name: 'Library' }).click();
    await main.page.locator('[data-screen="library"]').waitFor();
    await main.page.getByRole('tab', { name: /^SOPs/ }).click();
    const card = main.page.locator(`[data-library-item="sop:${id}"]`);
    await card.getByRole('button', { name: /^Options for / }).click();
    await main.page.getByRole('menuitem', { name: 'Open the review' }).click();
    await review().waitFor();
    assert.equal(await review().getByLabel('SOP title').inputValue(), 'Reviewed by hand');
    assert.equal(await review().locator('li[data-step-id]').count(), 2);
    await main.page.getByRole('button', { name: 'Library' }).click();
    await main.page.locator('[data-screen="library"]').waitFor();
    assert.equal((await draft()).revision, revision, 'opening and leaving a saved guide writes nothing');
  });
});
