import { describe, expect, it } from 'vitest';
import { cyrb53_hex, guide_fingerprint } from './guide_fingerprint';
import type { GuideDocument, GuideImage, StepBlock } from './guide_types';
import { new_guide_document, normalize_sop_document } from './normalize_sop_document';
import { upload_guide_to_cloud, type GuideUploadOperations } from './upload_guide_to_cloud';

describe('the guide fingerprint', () => {
  it("keeps cyrb53's published numbers in its low 53 bits", () => {
    const published: [string, bigint][] = [
      ['a', 7929297801672961n],
      ['b', 8684336938537663n],
      ['revenge', 4051478007546757n],
      ['revenue', 8309097637345594n],
    ];
    for (const [text, number] of published) {
      const digits = cyrb53_hex(text);
      expect(digits).toMatch(/^[0-9a-f]{16}$/);
      expect(BigInt(`0x${digits}`) & ((1n << 53n) - 1n)).toBe(number);
    }
  });

  it('hashes UTF-16 code units, accents and characters beyond the BMP included', () => {
    const rows: [string, string][] = [
      ['a', '501c2ba782c97901'],
      ['', '488bdcb81aee8d83'],
      ['café', 'ab0e790e4b79afa7'],
      ['naïve résumé', '0678b07db4f4de68'],
      ['😀', '8fd0ca036ef9b4ae'],
    ];
    for (const [text, digits] of rows) expect(cyrb53_hex(text), text).toBe(digits);
  });

  it('is the same for a document and its normalised form, and follows every change', () => {
    const document = new_guide_document({ title: 'Onboarding' });
    const messy = { ...document, unknownKey: 'dropped by the reader' };
    expect(guide_fingerprint(messy)).toBe(guide_fingerprint(document));
    expect(guide_fingerprint({ ...document, title: 'Onboarding!' })).not.toBe(guide_fingerprint(document));
    expect(guide_fingerprint('not a guide')).toBe(cyrb53_hex('"not a guide"'));
  });
});

const image = (assetId: string, extra: Partial<GuideImage> = {}): GuideImage => ({
  assetId,
  width: 640,
  height: 480,
  viewMode: 'full',
  ...extra,
});
const step = (id: string, picture?: GuideImage): StepBlock => ({
  id,
  kind: 'step',
  text: id,
  ...(picture === undefined ? {} : { image: picture }),
});

// A guide that uses every kind of image once, and one image twice.
function guide(): GuideDocument {
  const base = new_guide_document({
    title: 'Onboarding',
    blocks: [
      step('s1', image('shot-1', { renderedAssetId: 'shot-1-r', sourceAssetId: 'shot-1-original' })),
      { id: 'i1', kind: 'image', image: image('picture') },
      step('s2'),
      { id: 'v1', kind: 'video', video: { videoId: 'vid1', startMs: 0 }, poster: image('poster') },
      step('s3', image('shot-1')),
    ],
  });
  const document = normalize_sop_document({ ...base, coverAssetId: 'cover', branding: { logoAssetId: 'logo' } });
  if (document === null) throw new Error('the fixture must read');
  return document;
}

type Step = string;
// Operations that answer from a script and write down what they were asked.
function scripted(
  options: { asset?: (id: string) => unknown; saves?: unknown[] } = {},
): GuideUploadOperations & { log: Step[]; saved: GuideDocument[] } {
  const log: Step[] = [];
  const saved: GuideDocument[] = [];
  const saves = [...(options.saves ?? [{ status: 'saved', link: { sopId: 'sopAbc' } }])];
  return {
    log,
    saved,
    begin: async (title) => {
      log.push(`begin ${title}`);
      return {};
    },
    asset: async (id) => {
      log.push(`asset ${id}`);
      return options.asset ? options.asset(id) : `cloud-${id}`;
    },
    save: async (document, force) => {
      log.push(`save ${force}`);
      saved.push(document);
      return saves.shift() ?? saves.at(-1);
    },
  };
}

const imageIds = (document: GuideDocument) =>
  JSON.stringify(document).match(/"(assetId|renderedAssetId|sourceAssetId|coverAssetId|logoAssetId)":"[^"]*"/g);

describe('upload_guide_to_cloud', () => {
  it('begins, uploads each image once in document order with progress, then saves with cloud ids only', async () => {
    const operations = scripted();
    const progress: string[] = [];
    const reply = await upload_guide_to_cloud(guide(), operations, {
      onProgress: (done, total) => progress.push(`${done}/${total}`),
    });
    expect(reply).toEqual({ status: 'saved', link: { sopId: 'sopAbc' } });
    expect(operations.log).toEqual([
      'begin Onboarding',
      'asset cover',
      'asset logo',
      'asset shot-1',
      'asset shot-1-r',
      'asset picture',
      'asset poster',
      'save false',
    ]);
    expect(progress).toEqual(['0/6', '1/6', '2/6', '3/6', '4/6', '5/6', '6/6']);
    const sent = operations.saved[0];
    expect(sent?.coverAssetId).toBe('cloud-cover');
    expect(sent?.branding?.logoAssetId).toBe('cloud-logo');
    expect(sent?.blocks.map((block) => (block.kind === 'video' ? block.poster : 'image' in block ? block.image : undefined)))
      .toMatchObject([
        { assetId: 'cloud-shot-1', renderedAssetId: 'cloud-shot-1-r' },
        { assetId: 'cloud-picture' },
        undefined,
        { assetId: 'cloud-poster' },
        { assetId: 'cloud-shot-1' },
      ]);
    expect(imageIds(sent!)?.every((pair) => pair.includes(':"cloud-'))).toBe(true);
    expect(JSON.stringify(operations.saved[0])).not.toContain('shot-1-original');
  });

  it('stops before the save when an image is not uploaded', async () => {
    const rows: { asset: (id: string) => unknown; error: string }[] = [
      { asset: (id) => (id === 'picture' ? '' : `cloud-${id}`), error: '1 screenshot was not uploaded' },
      { asset: (id) => (id.startsWith('shot') ? null : `cloud-${id}`), error: '2 screenshots were not uploaded' },
      {
        asset: (id) => {
          if (id === 'logo') throw new Error('A screenshot of this guide is missing');
          return `cloud-${id}`;
        },
        error: 'A screenshot of this guide is missing',
      },
    ];
    for (const row of rows) {
      const operations = scripted({ asset: row.asset });
      await expect(upload_guide_to_cloud(guide(), operations)).rejects.toThrow(row.error);
      expect(operations.log.some((entry) => entry.startsWith('save'))).toBe(false);
    }
  });

  it('makes a gone copy anew once, passes force on, and hands back conflicts and a second gone', async () => {
    const gone = { status: 'gone', message: 'deleted' };
    const saved = { status: 'saved', link: { sopId: 'sopNew' } };
    const conflict = { status: 'conflict', message: 'changed' };
    const rows: { saves: unknown[]; reply: unknown; begins: number }[] = [
      { saves: [gone, saved], reply: saved, begins: 2 },
      { saves: [gone, gone], reply: gone, begins: 2 },
      { saves: [conflict], reply: conflict, begins: 1 },
    ];
    for (const row of rows) {
      const operations = scripted({ saves: row.saves });
      expect(await upload_guide_to_cloud(guide(), operations, { force: true })).toEqual(row.reply);
      expect(operations.log.filter((entry) => entry.startsWith('begin'))).toHaveLength(row.begins);
      expect(operations.log.filter((entry) => entry === 'asset cover')).toHaveLength(row.begins);
      expect(operations.log.filter((entry) => entry.startsWith('save')).every((entry) => entry === 'save true')).toBe(true);
    }
    const odd = scripted({ saves: [{ status: 'maybe' }] });
    await expect(upload_guide_to_cloud(guide(), odd)).rejects.toThrow('Vantorix returned an unreadable reply to the save');
  });

  it('uploads a guide without images straight to its save', async () => {
    const operations = scripted();
    const progress: string[] = [];
    await upload_guide_to_cloud(new_guide_document({ title: 'Plain' }), operations, {
      onProgress: (done, total) => progress.push(`${done}/${total}`),
    });
    expect(operations.log).toEqual(['begin Plain', 'save false']);
    expect(progress).toEqual(['0/0']);
  });
});
