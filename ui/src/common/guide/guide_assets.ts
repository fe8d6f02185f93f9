import type { GuideDocument, GuideImage } from './guide_types';

/** Every image asset the document uses, once each, cover and logo first; sources when asked. */
export function guide_asset_ids(document: GuideDocument, withSources = false): string[] {
  const ids = new Set<string>();
  const add = (id: string | undefined) => {
    if (id !== undefined) ids.add(id);
  };
  const add_image = (image: GuideImage | undefined) => {
    if (image === undefined) return;
    add(image.assetId);
    add(image.renderedAssetId);
    if (withSources) add(image.sourceAssetId);
  };
  add(document.coverAssetId);
  add(document.branding?.logoAssetId);
  for (const block of document.blocks) {
    if (block.kind === 'step' || block.kind === 'image') add_image(block.image);
    if (block.kind === 'video') add_image(block.poster);
  }
  return [...ids];
}
