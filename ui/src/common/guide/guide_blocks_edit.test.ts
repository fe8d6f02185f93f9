import { describe, expect, it } from 'vitest';
import { rerender_guide_image } from './guide_image_file';
import type { GuideImageServices } from './guide_image_services';
import type { GuideDocument, StepBlock } from './guide_types';
import { insert_video_block, set_main_video, with_share_addresses } from './new_blocks';
import { new_guide_document } from './normalize_sop_document';
import { clear_pending_frame_errors, fail_pending_frame, fill_pending_frame, list_pending_frames } from './pending_frames';

const step = (id: string, extra: Partial<StepBlock> = {}): StepBlock => ({ id, kind: 'step', text: id, ...extra });
const kinds = (document: GuideDocument) => document.blocks.map((b) => (b.kind === 'video' ? `video:${b.caption ?? ''}` : b.id));

describe('video blocks and pending frames of a guide', () => {
  it('keeps the main video at the top: replaced in place, added, removed, never stepped over', () => {
    const base = new_guide_document({ blocks: [step('a'), step('b')] });
    const withMain = set_main_video(base, { videoId: 'v1' });
    expect(kinds(withMain)).toEqual(['video:Watch the video', 'a', 'b']);
    const replaced = set_main_video(withMain, { videoId: 'v2', caption: 'Demo' });
    expect(replaced.blocks[0]?.id).toBe(withMain.blocks[0]?.id);
    expect(kinds(replaced)).toEqual(['video:Demo', 'a', 'b']);
    expect(kinds(insert_video_block(replaced, { videoId: 'v3' }, null))).toEqual(['video:Demo', 'video:', 'a', 'b']);
    expect(kinds(insert_video_block(replaced, { videoId: 'v3' }, 'a'))).toEqual(['video:Demo', 'a', 'video:', 'b']);
    expect(kinds(insert_video_block(replaced, { videoId: 'v3' }))).toEqual(['video:Demo', 'a', 'b', 'video:']);
    expect(kinds(set_main_video(replaced, null))).toEqual(['a', 'b']);
    const full = new_guide_document({ blocks: Array.from({ length: 500 }, (_, i) => step(`s${i}`)) });
    expect(set_main_video(full, { videoId: 'v' })).toBe(full);
    const shared = with_share_addresses(withMain, 'https://site.example/', new Map([[withMain.blocks[0]?.id ?? '', '/v/1']]));
    expect(shared.blocks[0]).toMatchObject({ video: { videoId: 'v1', shareUrl: 'https://site.example/v/1' } });
  });

  it('lists, fills, fails and clears the frames still to take', () => {
    const document = new_guide_document({
      blocks: [step('a', { pendingFrame: { timeMs: 100, click: { x: 0.5, y: 0.25 } }, videoId: 'v' }), step('b', { pendingFrame: { timeMs: 200 } })],
      source: { kind: 'recording', videoId: 'main' },
    });
    expect(list_pending_frames(document).map((e) => [e.blockId, e.videoId])).toEqual([['a', 'v'], ['b', 'main']]);
    const filled = fill_pending_frame(document, 'a', { assetId: 'f1', width: 1920, height: 1080, viewMode: 'auto' });
    expect(filled.blocks[0]).toMatchObject({ image: { assetId: 'f1', click: { x: 960, y: 270 } } });
    expect((filled.blocks[0] as StepBlock).pendingFrame).toBeUndefined();
    const failed = fail_pending_frame(filled, 'b', `boom ${'x'.repeat(300)}`);
    expect((failed.blocks[1] as StepBlock).pendingFrame?.error).toHaveLength(200);
    expect((clear_pending_frame_errors(failed).blocks[1] as StepBlock).pendingFrame).toEqual({ timeMs: 200 });
  });

  it('carries the click, view and blurs of a re-rendered image into the new rendering', async () => {
    const uploads: number[] = [];
    const services: GuideImageServices = {
      upload: async (_blob, width) => {
        uploads.push(width);
        return { assetId: 'shot.blur-1' };
      },
      render: async () => {
        throw new Error('the caller rendered it');
      },
    };
    const cropped = { version: 1, width: 1000, height: 800, annotations: [], crop: { x: 200, y: 100, width: 400, height: 400 }, resize: null };
    const image = await rerender_guide_image(
      {
        assetId: 'shot',
        width: 1000,
        height: 800,
        viewMode: 'custom',
        view: { x: 0, y: 0, width: 150, height: 50 },
        click: { x: 300, y: 300 },
        suggestedRedactions: [
          { id: 'in', rect: { x: 250, y: 150, width: 100, height: 20 }, kind: 'email', source: 'ocr' },
          { id: 'out', rect: { x: 0, y: 0, width: 50, height: 20 }, kind: 'email', source: 'ocr' },
        ],
      },
      cropped,
      services,
      { address_of: () => null, rendered: { blob: new Blob(), width: 400, height: 400 } },
    );
    expect(uploads).toEqual([400]);
    expect(image).toMatchObject({ assetId: 'shot.blur-1', sourceAssetId: 'shot', width: 400, height: 400, viewMode: 'auto', click: { x: 100, y: 200 } });
    expect(image.view).toBeUndefined();
    expect(image.suggestedRedactions?.map((s) => [s.id, s.rect])).toEqual([['in', { x: 50, y: 50, width: 100, height: 20 }]]);
  });

  it('says why an original cannot be fetched for editing', async () => {
    const services: GuideImageServices = { upload: async () => ({ assetId: 'x' }), render: async () => ({ blob: new Blob(), width: 1, height: 1 }) };
    const image = { assetId: 'a', width: 10, height: 10, viewMode: 'auto' as const };
    const attempt = (address: string | null, fetcher: typeof fetch) => rerender_guide_image(image, {}, services, { address_of: () => address, fetch: fetcher });
    await expect(attempt(null, fetch)).rejects.toThrow('The original image is not available.');
    await expect(attempt('https://x/a.png', async () => Promise.reject(new TypeError('cors')))).rejects.toThrow('(check R2 CORS)');
    await expect(attempt('https://x/a.png', async () => new Response('', { status: 403 }))).rejects.toThrow('The image could not be loaded for editing.');
  });
});
