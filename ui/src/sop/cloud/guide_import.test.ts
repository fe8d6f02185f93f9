import { describe, expect, it } from 'vitest';
import type { GuideFile } from '../../common/guide/export/read_guide_file';
import { new_guide_document } from '../../common/guide/normalize_sop_document';
import { import_into_guide, import_report } from './guide_import';
import { png_header } from '../../common/testing/png_header';


const image = (assetId: string) => ({ assetId, width: 40, height: 30, viewMode: 'auto' as const });
const file: GuideFile = {
  envelope: {
    document: new_guide_document({
      title: 'Imported',
      blocks: [
        { id: 's1', kind: 'step', text: 'One', image: image('a') },
        { id: 's2', kind: 'step', text: 'Two', image: image('b') },
        { id: 's3', kind: 'step', text: 'Three', image: image('missing') },
      ],
    }),
    images: 'baked',
    assets: { a: 'images/step-01.png', b: 'images/step-02.png', missing: 'images/step-03.png' },
    blockImages: {},
  },
  files: new Map([
    ['guide/images/step-01.png', png_header(40, 30)],
    ['guide/images/step-02.png', png_header(80, 60)],
  ]),
  folder: 'guide/',
};

describe('a guide file imported into a cloud guide', () => {
  it('uploads each picture once in order, points the steps at the uploads, and leaves out what the file lacks', async () => {
    const sizes: { width: number; height: number }[] = [];
    const imported = await import_into_guide(file, async (_picture, size) => {
      sizes.push(size);
      return { assetId: `cloud-${sizes.length}`, url: `https://s/${sizes.length}` };
    });
    expect(sizes).toEqual([{ width: 40, height: 30 }, { width: 80, height: 60 }]);
    expect(imported.document.blocks.map((b) => (b.kind === 'step' ? (b.image?.assetId ?? null) : null))).toEqual(['cloud-1', 'cloud-2', null]);
    expect(imported.dropped).toBe(1);
    expect([...imported.uploaded]).toEqual([['cloud-1', 'https://s/1'], ['cloud-2', 'https://s/2']]);
  });

  it.each([
    [false, 0, 'Guide imported.'],
    [true, 0, 'Draft updated.'],
    [true, 1, 'Draft updated. 1 image was not in the file.'],
    [false, 3, 'Guide imported. 3 images were not in the file.'],
  ])('reports replaced %s with %i images dropped', (replaced, dropped, text) => {
    expect(import_report(replaced, dropped)).toBe(text);
  });
});
