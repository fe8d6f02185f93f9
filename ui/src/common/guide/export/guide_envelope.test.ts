import { describe, expect, it } from 'vitest';
import type { GuideBlock, StepBlock } from '../guide_types';
import { new_guide_document } from '../normalize_sop_document';
import { read_guide_envelope, write_guide_envelope } from './guide_envelope';
import { export_base_name, guide_image_list } from './export_names';

const UID = '0123456789abcdef0123456789abcdef';
const image = (assetId: string) => ({ assetId, width: 10, height: 10, viewMode: 'auto' as const });
const step = (id: string, extra: Partial<StepBlock> = {}): StepBlock => ({ id, kind: 'step', text: `Click **${id}**`, ...extra });
const document = new_guide_document({ title: 'Setup', blocks: [step('s1', { image: image('a1') })] });
const facts = { uid: UID, revision: 4, publishedVersion: 2, now: new Date('2026-03-01T10:00:00Z') };

describe('the guide file envelope', () => {
  it('is written with its keys in order and read back with the same document and images', () => {
    const text = write_guide_envelope(document, { ...facts, changeNote: 'Fixed step 1' }, { assets: { a1: 'images/step-01.png' }, blockImages: {} });
    expect(text.endsWith('}\n')).toBe(true);
    expect(text).toContain('\n  "format": "vantorix.sop/v1",\n');
    expect(Object.keys(JSON.parse(text))).toEqual(['format', 'uid', 'revision', 'publishedVersion', 'changeNote', 'exportedAt', 'images', 'assets', 'document']);
    expect(read_guide_envelope(text)).toEqual({ document, uid: UID, images: 'baked', assets: { a1: 'images/step-01.png' }, blockImages: {} });
    const flat = JSON.parse(write_guide_envelope(document, facts, { assets: {}, blockImages: { s1: 'images/step-01.png' } }));
    expect(flat).toMatchObject({ images: 'flattened', blockImages: { s1: 'images/step-01.png' } });
    expect(flat).not.toHaveProperty('changeNote');
  });

  it.each([
    ['an envelope without format but with a document', { document }, { uid: undefined, images: 'baked' }],
    ['a plain guide document', document, { uid: undefined, images: 'baked' }],
    ['a plain document that says flattened', { ...document, images: 'flattened', uid: UID }, { uid: undefined, images: 'baked' }],
    ['an upper-case uid', { format: 'vantorix.sop/v1', uid: UID.toUpperCase(), images: 'flattened', document }, { uid: undefined, images: 'flattened' }],
  ])('reads %s', (_name, value, expected) => {
    const read = read_guide_envelope(JSON.stringify(value));
    expect(read?.document.title).toBe('Setup');
    expect(read?.uid).toBe(expected.uid);
    expect(read?.images).toBe(expected.images);
  });

  it.each([['not JSON', '{'], ['an array', '[]'], ['an envelope whose document does not read', JSON.stringify({ format: 'vantorix.sop/v1', document: { version: 2 } })]])(
    'gives nothing for %s',
    (_name, text) => expect(read_guide_envelope(text)).toBeNull(),
  );

  it('keeps only short keys and text paths of the first 5,000 asset entries', () => {
    const assets: Record<string, unknown> = { ok: 'images/a.png', ['k'.repeat(201)]: 'x', long: 'p'.repeat(301), number: 3 };
    for (let i = 0; i < 5000; i += 1) assets[`n${i}`] = `f${i}`;
    const read = read_guide_envelope({ document, assets });
    expect(read?.assets.ok).toBe('images/a.png');
    expect(Object.keys(read?.assets ?? {})).toHaveLength(4997);
  });
});

describe('export names', () => {
  it.each([
    ['Ärger: Setup / Step 1!', 3, 'arger-setup-step-1-v3'],
    ['@@@ ###', null, 'guide-draft'],
    [`${'a'.repeat(59)} bcd`, null, `${'a'.repeat(59)}-draft`],
  ])('names %j version %j as %s', (title, version, name) => expect(export_base_name(title, version)).toBe(name));

  it('numbers step images by their step over all steps, skips hidden ones, and puts a branded logo last', () => {
    const blocks: GuideBlock[] = Array.from({ length: 10 }, (_, i) =>
      step(`s${i + 1}`, { image: image(`a${i + 1}`), ...(i === 8 ? { imageHidden: true as const } : {}) }),
    );
    blocks.push({ id: 'f1', kind: 'image', image: image('fig'), caption: 'The **map**' });
    const guide = { ...new_guide_document({ blocks }), branding: { logoAssetId: 'logo-asset' } };
    const list = guide_image_list(guide, true);
    expect(list.map((e) => e.name).slice(7)).toEqual(['step-08', 'step-10', 'figure-01', 'logo']);
    expect(list.find((e) => e.name === 'step-10')).toMatchObject({ assetId: 'a10', alt: 'Step 10: Click s10' });
    expect(list.find((e) => e.role === 'figure')?.alt).toBe('The map');
    expect(guide_image_list(guide, false).some((e) => e.role === 'logo')).toBe(false);
  });
});
