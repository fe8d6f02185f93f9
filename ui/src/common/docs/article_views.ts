import { TOPIC_TYPES, type ArticleBlock, type ArticleDocument, type ArticleImage, type TopicType } from './article_types';

const PRIVATE_IMAGE_FIELDS = ['sourceAssetId', 'annotations', 'suggestedRedactions'] as const;

function public_image(image: ArticleImage): ArticleImage {
  const copy: Record<string, unknown> = { ...image };
  for (const field of PRIVATE_IMAGE_FIELDS) delete copy[field];
  return copy as unknown as ArticleImage;
}

function public_block(block: ArticleBlock): ArticleBlock {
  if (block.kind === 'figure') return { ...block, image: public_image(block.image) };
  if (block.kind === 'step' && block.image !== undefined) return { ...block, image: public_image(block.image) };
  return block;
}

/** The article as agents see it: no unblurred source, annotation document or redaction suggestion of any image. */
export function article_agent_view(document: ArticleDocument): ArticleDocument {
  return { ...document, topics: document.topics.map((topic) => ({ ...topic, blocks: topic.blocks.map(public_block) })) };
}

function block_images(document: ArticleDocument): ArticleImage[] {
  return document.topics.flatMap((topic) =>
    topic.blocks.flatMap((block) => (block.kind === 'figure' ? [block.image] : block.kind === 'step' && block.image ? [block.image] : [])),
  );
}

/** The asset ids the article's step and figure images show, once each, in reading order; with their unblurred sources when asked. */
export function article_asset_ids(document: ArticleDocument, sources: 'with-sources' | 'shown-only' = 'shown-only'): string[] {
  const ids = new Set<string>();
  for (const image of block_images(document)) {
    if (image.assetId !== '') ids.add(image.assetId);
    if (sources === 'with-sources' && 'sourceAssetId' in image && image.sourceAssetId !== undefined) ids.add(image.sourceAssetId);
  }
  return [...ids];
}

/** The known topic types among the given texts in canonical order; [`task`] when none is known. */
export function normalize_topic_types(values: unknown): TopicType[] {
  const given = Array.isArray(values) ? values : [];
  const known = TOPIC_TYPES.filter((type) => given.includes(type));
  return known.length === 0 ? ['task'] : known;
}
