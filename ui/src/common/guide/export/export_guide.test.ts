import { unzipSync, zipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import type { GuideDocument, StepBlock } from '../guide_types';
import { new_guide_document } from '../normalize_sop_document';
import { export_guide } from './export_guide';
import { import_guide_images } from './import_images';
import { png_header } from '../../testing/png_header';
import {
  NOT_A_GUIDE,
  read_guide_file,
  ZIP_ENVELOPE_NOT_GUIDE,
  ZIP_NOT_READ,
  ZIP_WITHOUT_ENVELOPE,
} from './read_guide_file';

const UID = 'aaaaaaaabbbbbbbbccccccccdddddddd';
const facts = { uid: UID, revision: 2, publishedVersion: null, now: new Date('2026-05-04T03:02:01Z') };

const jpeg = () => new Uint8Array([0xff, 0xd8, 0xff, 0xe0, 0, 4, 0, 0, 0xff, 0xc0, 0, 11, 8, 0, 30, 0, 40, 1, 1, 0x11, 0, 0]);
const PICTURES: Record<string, Uint8Array> = { a: png_header(40, 30), b: jpeg(), c: png_header(8, 8) };
const loader = async (assetId: string) => (PICTURES[assetId] === undefined ? null : new Blob([PICTURES[assetId] as Uint8Array<ArrayBuffer>]));

const step = (id: string, assetId: string): StepBlock => ({ id, kind: 'step', text: `Step **${id}**`, image: { assetId, width: 40, height: 30, viewMode: 'auto' } });
const guide: GuideDocument = new_guide_document({ title: 'Ärger: Setup', blocks: [step('s1', 'a'), step('s2', 'b'), step('s3', 'c'), step('s4', 'gone')] });

/** Each entry's compression method (0 stored, 8 deflated), as the zip's directory says. */
function methods(bytes: Uint8Array): Record<string, number> {
  const found: Record<string, number> = {};
  unzipSync(bytes, { filter: (file) => ((found[file.name] = file.compression), false) });
  return found;
}

const blob = (bytes: Uint8Array) => new Blob([bytes as Uint8Array<ArrayBuffer>]);
const zipped = (files: Record<string, string | Uint8Array>) =>
  blob(zipSync(Object.fromEntries(Object.entries(files).map(([k, v]) => [k, typeof v === 'string' ? new TextEncoder().encode(v) : v]))));
const envelope_text = (extra: object = {}) => JSON.stringify({ format: 'vantorix.sop/v1', document: guide, ...extra });

describe('guide exports that read back', () => {
  it('packs the Markdown bundle in its folder, stores images, deflates texts, leaves a missing image out, and reads back', async () => {
    const file = await export_guide('markdown', guide, facts, loader);
    expect(file).toMatchObject({ fileName: 'arger-setup-draft.zip', type: 'application/zip' });
    expect(methods(file.bytes)).toEqual({
      'arger-setup-draft/README.md': 8,
      'arger-setup-draft/images/step-01.png': 0,
      'arger-setup-draft/images/step-02.jpg': 0,
      'arger-setup-draft/images/step-03.png': 0,
      'arger-setup-draft/sop.json': 8,
    });
    const readme = new TextDecoder().decode(unzipSync(file.bytes)['arger-setup-draft/README.md']);
    expect(readme).toContain('![Step 1: Step s1](images/step-01.png)');
    expect(readme).toContain('*Image not included*');
    const read = await read_guide_file(blob(file.bytes));
    expect(read.folder).toBe('arger-setup-draft/');
    expect(read.envelope).toMatchObject({ uid: UID, images: 'baked', assets: { a: 'images/step-01.png', b: 'images/step-02.jpg', c: 'images/step-03.png' } });
    expect(read.envelope.document).toEqual(guide);
    expect([...read.files.keys()].sort()).toEqual(['arger-setup-draft/images/step-01.png', 'arger-setup-draft/images/step-02.jpg', 'arger-setup-draft/images/step-03.png']);
  });

  it('writes every asset of the "json" export as asset-001… with its own extension, and the import maps each to a new id', async () => {
    const file = await export_guide('json', guide, facts, loader);
    expect(file.fileName).toBe('arger-setup-draft-vantorix.zip');
    const read = await read_guide_file(blob(file.bytes));
    expect(read.envelope.assets).toEqual({ a: 'assets/asset-001.png', b: 'assets/asset-002.jpg', c: 'assets/asset-003.png' });
    let n = 0;
    const imported = import_guide_images(read, () => `new-${(n += 1)}`);
    expect(imported.uploads.map((u) => [u.assetId, u.width, u.height])).toEqual([['new-1', 40, 30], ['new-2', 40, 30], ['new-3', 8, 8]]);
    const ids = imported.document.blocks.map((b) => (b.kind === 'step' ? b.image?.assetId : null));
    expect(ids).toEqual(['new-1', 'new-2', 'new-3', 'gone']);
  });

  it('makes one self-contained page with every loaded image inline', async () => {
    const file = await export_guide('html-single', guide, facts, loader);
    const page = new TextDecoder().decode(file.bytes);
    expect(file).toMatchObject({ fileName: 'arger-setup-draft.html', type: 'text/html;charset=utf-8' });
    expect(page.match(/<img src="data:image\/(png|jpeg);base64,/g)).toHaveLength(3);
    expect(page).not.toMatch(/src="(https?:|\/)/);
  });

  it('lays the small site out with its stylesheet, script and images under assets, and it reads back', async () => {
    const branded = { ...guide, branding: { logoAssetId: 'c' } };
    const file = await export_guide('html-site', branded, facts, loader);
    expect(file.fileName).toBe('arger-setup-draft-site.zip');
    const entries = methods(file.bytes);
    expect(Object.keys(entries)).toEqual([
      'arger-setup-draft/index.html',
      'arger-setup-draft/assets/sop.css',
      'arger-setup-draft/assets/sop.js',
      'arger-setup-draft/assets/images/step-01.png',
      'arger-setup-draft/assets/images/step-02.jpg',
      'arger-setup-draft/assets/images/step-03.png',
      'arger-setup-draft/assets/images/logo.png',
      'arger-setup-draft/sop.json',
    ]);
    const page = new TextDecoder().decode(unzipSync(file.bytes)['arger-setup-draft/index.html']);
    expect(page).toContain('<link rel="stylesheet" href="assets/sop.css">');
    expect(page).toContain('src="assets/images/step-02.jpg"');
    expect((await read_guide_file(blob(file.bytes))).files.size).toBe(3);
  });

  it('writes a Word document whose images are related parts, leaving WebP out', async () => {
    const webp = new Uint8Array([...new TextEncoder().encode('RIFF'), 0, 0, 0, 0, ...new TextEncoder().encode('WEBPVP8X'), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]);
    const withWebp = { ...guide, blocks: [...guide.blocks, step('s5', 'w')] };
    const file = await export_guide('docx', withWebp, facts, async (id) => (id === 'w' ? new Blob([webp]) : loader(id)));
    expect(file).toMatchObject({ fileName: 'arger-setup-draft.docx', type: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document' });
    const parts = unzipSync(file.bytes);
    expect(Object.keys(parts).filter((p) => p.startsWith('word/media/'))).toEqual(['word/media/image1.png', 'word/media/image2.jpg', 'word/media/image3.png']);
    const main = new TextDecoder().decode(parts['word/document.xml']);
    const rels = new TextDecoder().decode(parts['word/_rels/document.xml.rels']);
    for (const id of ['rImage1', 'rImage2', 'rImage3']) {
      expect(main).toContain(`r:embed="${id}"`);
      expect(rels).toContain(`Id="${id}"`);
    }
    expect(main).toContain('<w:t xml:space="preserve">1. Step s1</w:t>');
  });

  it('names the Confluence attachments by image, 760 × 475', async () => {
    const file = await export_guide('confluence', guide, facts, loader);
    const page = new TextDecoder().decode(file.bytes);
    expect(file).toMatchObject({ fileName: 'arger-setup-draft.confluence.xml', type: 'application/xml;charset=utf-8' });
    expect(page.match(/ri:filename="step-\d+\.png"/g)).toEqual(['ri:filename="step-01.png"', 'ri:filename="step-02.png"', 'ri:filename="step-03.png"', 'ri:filename="step-04.png"']);
    expect(page).toContain('ac:width="760" ac:height="475"');
  });

  it('gives flattened images their block\'s place, without the target rectangle', async () => {
    const flat = { ...guide, blocks: [{ ...step('s1', 'a'), target: { label: 'Save', rect: { x: 1, y: 1, width: 2, height: 2 } } }] };
    const file = zipped({ 'g/sop.json': envelope_text({ document: flat, images: 'flattened', assets: {}, blockImages: { s1: './img/../flat.png' } }), 'g/flat.png': png_header(12, 6) });
    const imported = import_guide_images(await read_guide_file(file), () => 'new');
    expect(imported.document.blocks[0]).toMatchObject({ image: { assetId: 'new', width: 12, height: 6, viewMode: 'full', highlight: { style: 'none', color: '#ff2d55' } }, target: { label: 'Save' } });
    expect((imported.document.blocks[0] as StepBlock).target).not.toHaveProperty('rect');
  });
});

describe('reading a guide file', () => {
  it('takes the sop.json with the shortest path and skips __MACOSX and folders', async () => {
    const other = envelope_text({ document: { ...guide, title: 'Nested' } });
    const read = await read_guide_file(zipped({ '__MACOSX/sop.json': '{', 'deep/sop.json': other, 'sop.json': envelope_text(), 'folder/': '' }));
    expect(read.folder).toBe('');
    expect(read.envelope.document.title).toBe('Ärger: Setup');
  });

  it.each([
    ['a damaged zip', blob(new Uint8Array([0x50, 0x4b, 3, 4, 1, 2, 3])), ZIP_NOT_READ],
    ['a zip without sop.json', zipped({ 'README.md': '# hi' }), ZIP_WITHOUT_ENVELOPE],
    ['a zip whose sop.json is no guide', zipped({ 'g/sop.json': '{"format":"other"}' }), ZIP_ENVELOPE_NOT_GUIDE],
    ['a text that is no guide', new Blob(['hello']), NOT_A_GUIDE],
  ])('refuses %s with its sentence', async (_name, file, sentence) => {
    await expect(read_guide_file(file)).rejects.toThrow(sentence);
  });

  it('reads a lone sop.json and refuses a file over 1 GiB before reading it', async () => {
    expect((await read_guide_file(new Blob([envelope_text({ uid: UID })]))).envelope.uid).toBe(UID);
    const huge = { size: 1_073_741_825, arrayBuffer: () => Promise.reject(new Error('read')) } as unknown as Blob;
    await expect(read_guide_file(huge)).rejects.toThrow('This file is too large to import.');
  });

  it('refuses a zip bomb: a small file whose named entries would inflate past the limit', async () => {
    const zeros = new Uint8Array(8 * 1024 * 1024);
    const bomb = blob(zipSync({ 'sop.json': new TextEncoder().encode(envelope_text({ assets: { a: 'a.png', b: 'b.png' } })), 'a.png': zeros, 'b.png': zeros }, { level: 9 }));
    expect(bomb.size).toBeLessThan(100_000);
    await expect(read_guide_file(bomb, { entries: 100, inflatedBytes: 10 * 1024 * 1024 })).rejects.toThrow(ZIP_NOT_READ);
    await expect(read_guide_file(zipped({ 'sop.json': envelope_text(), 'x1': '', 'x2': '', 'x3': '' }), { entries: 3, inflatedBytes: 1e9 })).rejects.toThrow(ZIP_NOT_READ);
    expect((await read_guide_file(bomb, { entries: 100, inflatedBytes: 20 * 1024 * 1024 })).files.size).toBe(2);
  });
});
