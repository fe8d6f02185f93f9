import type { GuideBlock, GuideDocument, GuideImage, GuideStepTarget, StepBlock } from './guide_types';

/** An image without its unblurred original, editor document and blur suggestions. */
export function shareable_image(image: GuideImage): GuideImage {
  const { sourceAssetId: _source, annotations: _annotations, suggestedRedactions: _suggestions, ...rest } = image;
  return rest;
}

function shareable_step(block: StepBlock): StepBlock {
  const {
    textEdited: _edited,
    capturedAt: _at,
    videoId: _video,
    pendingFrame: _pending,
    imageHidden,
    image,
    action,
    target,
    ...rest
  } = block;
  const kept: GuideStepTarget = {
    ...(target?.label === undefined ? {} : { label: target.label }),
    ...(target?.role === undefined ? {} : { role: target.role }),
    ...(target?.rect === undefined ? {} : { rect: target.rect }),
  };
  return {
    ...rest,
    ...(action === undefined ? {} : { action: { type: action.type } }),
    ...(Object.keys(kept).length === 0 ? {} : { target: kept }),
    ...(image === undefined || imageHidden === true ? {} : { image: shareable_image(image) }),
  };
}

function shareable_block(block: GuideBlock): GuideBlock {
  switch (block.kind) {
    case 'step':
      return shareable_step(block);
    case 'image':
      return { ...block, image: shareable_image(block.image) };
    case 'video': {
      const { videoId: _id, shareUrl, ...times } = block.video;
      const video = shareUrl === undefined ? times : { ...times, shareUrl };
      return { ...block, video, ...(block.poster === undefined ? {} : { poster: shareable_image(block.poster) }) };
    }
    default:
      return block;
  }
}

/**
 * The guide as it leaves the application (exports, agents): no unedited originals, editor
 * documents, blur suggestions, capture times, pending frames, typed values or hidden images.
 */
export function shareable_guide_document(document: GuideDocument): GuideDocument {
  const { source, ...rest } = document;
  return {
    ...rest,
    blocks: document.blocks.map(shareable_block),
    ...(source === undefined ? {} : { source: { kind: source.kind } }),
  };
}
