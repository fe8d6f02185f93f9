import type { GuideBlock, GuideDocument, GuideImage } from './guide_types';

/**
 * The document with every image whose pictures are not all in `kept` left out (a step keeps its
 * text, an image block goes, a video keeps its clip without the poster; cover and logo go too),
 * and how many step, figure and poster images went.
 */
export function drop_images_outside(document: GuideDocument, kept: ReadonlySet<string>): { readonly document: GuideDocument; readonly dropped: number } {
  let dropped = 0;
  const keeps = (image: GuideImage) => [image.assetId, image.sourceAssetId, image.renderedAssetId].every((id) => id === undefined || kept.has(id));
  const blocks = document.blocks.flatMap((block): GuideBlock[] => {
    if (block.kind === 'step' && block.image !== undefined && !keeps(block.image)) {
      dropped += 1;
      const { image: _image, imageHidden: _hidden, ...step } = block;
      return [step];
    }
    if (block.kind === 'image' && !keeps(block.image)) {
      dropped += 1;
      return [];
    }
    if (block.kind === 'video' && block.poster !== undefined && !keeps(block.poster)) {
      dropped += 1;
      const { poster: _poster, ...video } = block;
      return [video];
    }
    return [block];
  });
  const { coverAssetId, branding, ...rest } = document;
  const logo = branding?.logoAssetId;
  const keptBranding = branding === undefined ? undefined : logo === undefined || kept.has(logo) ? branding : (({ logoAssetId: _logo, ...other }) => other)(branding);
  return {
    document: {
      ...rest,
      blocks,
      ...(coverAssetId !== undefined && kept.has(coverAssetId) ? { coverAssetId } : {}),
      ...(keptBranding === undefined ? {} : { branding: keptBranding }),
    },
    dropped,
  };
}
