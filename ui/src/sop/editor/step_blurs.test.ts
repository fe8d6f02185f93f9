import { describe, expect, it } from 'vitest';
import type { GuideDocument, GuideImage, RedactionSuggestion, StepBlock } from '../../common/guide/guide_types';
import { new_guide_document } from '../../common/guide/normalize_sop_document';
import { rerender_block_image, type EditorImages } from './editor_images';
import { applied_blurs, store_blur_asset, undo_blur, with_blur_marks, without_suggestions } from '../../common/guide/step_blurs';
import { delete_block, move_block, set_block_image, set_description, set_step_text, step_of, use_captured_text } from '../../common/guide/step_edits';

const suggestion = (id: string, x: number): RedactionSuggestion => ({ id, rect: { x, y: 10, width: 40, height: 12 }, kind: 'email', source: 'ocr' });
const SOURCE = '3fa9c0d2-004';

/** A draft's asset folder: what was written, and a renderer that only reports the size it drew. */
function fake_images(): EditorImages & { readonly written: string[] } {
  const written: string[] = [];
  return {
    written,
    read: async (assetId) => {
      if (assetId !== SOURCE) throw new Error(`asked for ${assetId}`);
      return new Blob(['png']);
    },
    // Like the draft store: a file is never overwritten, even one that no image names any more.
    upload: async (_picture, upload) => ({
      assetId: (
        await store_blur_asset(upload.document, upload.sourceAssetId, async (assetId) => {
          if (written.includes(assetId)) throw 'That image already exists';
          written.push(assetId);
        })
      ).assetId,
    }),
    render: async (_picture, annotations) => {
      const document = annotations as { width: number; height: number };
      return { blob: new Blob(['rendered']), width: document.width, height: document.height };
    },
  };
}

function guide_with(image: GuideImage): GuideDocument {
  const step: StepBlock = { id: 's1', kind: 'step', text: 'Click **Save**', action: { type: 'click' }, target: { label: 'Save', role: 'button' }, image };
  return new_guide_document({ blocks: [step, { id: 's2', kind: 'step', text: 'Two' }] });
}

async function blur(document: GuideDocument, chosen: RedactionSuggestion, images: EditorImages): Promise<GuideDocument> {
  const image = step_of(document, 's1')?.image as GuideImage;
  const rendered = await rerender_block_image(document, image, with_blur_marks(image, [chosen]), images);
  return set_block_image(document, 's1', without_suggestions(rendered, new Set([chosen.id])));
}

describe('blurring suggested areas of a step screenshot', () => {
  it('writes .blur-1 then .blur-2 from the same source, and two undos bring the source back', async () => {
    const images = fake_images();
    const first = suggestion('r1', 5);
    const second = suggestion('r2', 60);
    let document = guide_with({ assetId: SOURCE, width: 200, height: 100, viewMode: 'auto', click: { x: 20, y: 20 }, suggestedRedactions: [first, second] });
    document = await blur(document, first, images);
    document = await blur(document, second, images);
    expect(images.written).toEqual([`${SOURCE}.blur-1`, `${SOURCE}.blur-2`]);
    let image = step_of(document, 's1')?.image as GuideImage;
    expect(image).toMatchObject({ assetId: `${SOURCE}.blur-2`, sourceAssetId: SOURCE, click: { x: 20, y: 20 } });
    expect(image.suggestedRedactions).toBeUndefined();
    const marks = applied_blurs(image);
    expect(marks).toHaveLength(2);

    const once = undo_blur(image, marks[0] as string);
    expect(once.kind).toBe('render');
    if (once.kind !== 'render') return;
    image = await rerender_block_image(document, image, once.document, images);
    // blur-1 is named by no image now but its file stays until the next save: blur-3 is written.
    expect(image.assetId).toBe(`${SOURCE}.blur-3`);
    const twice = undo_blur(image, applied_blurs(image)[0] as string);
    expect(twice).toEqual({ kind: 'source', image: expect.objectContaining({ assetId: SOURCE }) });
    if (twice.kind === 'source') expect(twice.image).not.toHaveProperty('sourceAssetId');
    if (twice.kind === 'source') expect(twice.image).not.toHaveProperty('annotations');
  });

  it('places a suggestion on a cropped and resized image back on the untouched picture, and drops what falls outside', () => {
    // A 400 × 200 picture cropped to its right half and shown at half size: 100 × 100.
    const annotations = { version: 1, width: 400, height: 200, annotations: [], crop: { x: 200, y: 0, width: 200, height: 200 }, resize: { width: 100, height: 100 }, background: null, spotlightDim: 0.6 };
    const image: GuideImage = { assetId: 'a.blur-1', sourceAssetId: 'a', width: 100, height: 100, viewMode: 'auto', annotations };
    const inside = { ...suggestion('in', 10), rect: { x: 10, y: 10, width: 20, height: 10 } };
    const outside = { ...suggestion('out', 0), rect: { x: 150, y: 10, width: 20, height: 10 } };
    const marks = with_blur_marks(image, [inside, outside]).annotations;
    expect(marks).toEqual([expect.objectContaining({ kind: 'redact', mode: 'blur', rect: { x: 220, y: 20, width: 40, height: 20 } })]);
    // Undoing the one blur keeps the crop, so the image is rendered again rather than restored.
    expect(undo_blur({ ...image, annotations: { ...annotations, annotations: marks } }, (marks[0] as { id: string }).id).kind).toBe('render');
  });
});

describe('the edits of a step card', () => {
  const base = guide_with({ assetId: SOURCE, width: 10, height: 10, viewMode: 'auto' });

  it.each([
    ['a blank text keeps the old one', (d: GuideDocument) => set_step_text(d, 's1', '   '), 'Click **Save**', undefined],
    ['the same text is no edit', (d: GuideDocument) => set_step_text(d, 's1', ' Click **Save** '), 'Click **Save**', undefined],
    ['a new text is trimmed, cut to 500 and marked', (d: GuideDocument) => set_step_text(d, 's1', ` ${'x'.repeat(600)} `), 'x'.repeat(500), true],
    ['the captured text comes back unmarked', (d: GuideDocument) => use_captured_text(set_step_text(d, 's1', 'Mine'), 's1'), 'Click **Save**', undefined],
  ])('%s', (_name, change, text, edited) => {
    const step = step_of(change(base), 's1');
    expect(step?.text).toBe(text);
    expect(step?.textEdited).toBe(edited);
  });

  it('removes a description of only spaces, cuts a long one, and moves and deletes steps among the listed blocks', () => {
    const described = set_description(base, 's1', 'y'.repeat(2100));
    expect(step_of(described, 's1')?.description).toHaveLength(2000);
    expect(step_of(set_description(described, 's1', '   '), 's1')).not.toHaveProperty('description');
    const ids = (d: GuideDocument) => d.blocks.map((b) => b.id);
    expect(ids(move_block(base, 's1', 1))).toEqual(['s2', 's1']);
    expect(move_block(base, 's1', -1)).toBe(base);
    expect(move_block(base, 's2', 1)).toBe(base);
    expect(ids(delete_block(base, 's1'))).toEqual(['s2']);
    // Videos are listed apart: a move passes over them, and nothing goes above the main video.
    const video = (id: string) => ({ id, kind: 'video' as const, video: { videoId: id, startMs: 0 } });
    const withVideos: GuideDocument = { ...base, blocks: [video('main'), ...base.blocks.slice(0, 1), video('v2'), ...base.blocks.slice(1)] };
    expect(move_block(withVideos, 's1', -1)).toBe(withVideos);
    expect(ids(move_block(withVideos, 's1', 1))).toEqual(['main', 'v2', 's2', 's1']);
    expect(ids(move_block(withVideos, 's2', -1))).toEqual(['main', 's2', 's1', 'v2']);
  });
});
