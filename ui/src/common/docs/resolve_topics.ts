// Turns the topics an agent writes (blocks pointing at moments of the recording context) into
// stored topics: steps and figures get their moment's screenshot, label, action and video time.
import { is_record } from '../record_values';
import { article_limits, type ArticleBlock, type ArticleDocument, type ArticleImage, type PendingImage, type Topic } from './article_types';
import { article_id_book, new_image_id } from './article_ids';
import { screenshot_alt } from './alt_texts';
import { held_whole } from './article_text';
import { moment_screen, type Moment, type RecordingContext } from './recording_context';
import { read_topic } from './read_article';
import { pending_size } from './read_article_image';
import { MAX_SOURCE_MS } from './article_types';

type Raw = Record<string, unknown>;

function block_images(article: ArticleDocument | null): ArticleImage[] {
  return (article?.topics ?? []).flatMap((topic) =>
    topic.blocks.flatMap((block: ArticleBlock) => (block.kind === 'figure' ? [block.image] : block.kind === 'step' && block.image ? [block.image] : [])),
  );
}

/** A new pending screenshot of a moment's frame; null when the moment has none. */
function pending_from_moment(moment: Moment, step: { readonly number: number; readonly text: string } | null): PendingImage | null {
  if (moment.frame === null) return null;
  const { callout: _given, ...frame } = moment.frame;
  const pending = step !== null && frame.click !== undefined ? { ...frame, callout: step.number } : frame;
  const alt = screenshot_alt({
    label: moment.label,
    screen: moment_screen(moment),
    ...(step === null ? {} : { stepNumber: step.number, stepText: step.text || moment.suggestedText }),
  });
  return { imageId: new_image_id(), assetId: '', ...pending_size(pending), viewMode: 'auto', pending, alt, momentId: moment.momentId };
}

/**
 * Resolves an agent's topics against the recording context (possibly none) and the current
 * article (possibly none), whose images are reused, each at most once. The result is read with
 * the topic rules, ids unique across all topics.
 */
export function resolve_topics(topics: unknown, context: RecordingContext | null, article: ArticleDocument | null): Topic[] {
  const moments = new Map((context?.moments ?? []).map((moment) => [moment.momentId, moment]));
  const images = block_images(article);
  const byId = new Map(images.map((image) => [image.imageId, image]));
  const used = new Set<string>();

  const take = (image: ArticleImage | undefined) => {
    if (image === undefined || used.has(image.imageId)) return null;
    used.add(image.imageId);
    return image;
  };
  const image_for = (block: Raw, moment: Moment | undefined, step: { number: number; text: string } | null): ArticleImage | null =>
    take(typeof block.imageId === 'string' ? byId.get(block.imageId) : undefined) ??
    take(moment === undefined ? undefined : images.find((image) => image.momentId === moment.momentId && !used.has(image.imageId))) ??
    (moment === undefined ? null : pending_from_moment(moment, step));

  const source_for = (block: Raw, moment: Moment | undefined) => {
    if (context === null) return undefined;
    const video = context.source.videoId === undefined ? {} : { videoId: context.source.videoId };
    if (moment !== undefined) return { ...video, startMs: moment.timeMs };
    const startMs = held_whole(block.startMs, 0, MAX_SOURCE_MS);
    return startMs === null ? undefined : { ...video, startMs, endMs: block.endMs };
  };
  const moment_of = (block: Raw) => (typeof block.momentId === 'string' ? moments.get(block.momentId) : undefined);
  const label_of = (moment: Moment | undefined, fallback: unknown) => (moment?.label ? { ...moment.label } : fallback);

  const resolve_block = (block: Raw, steps: { count: number }): Raw | null => {
    const moment = moment_of(block);
    switch (block.kind) {
      case 'step': {
        steps.count += 1;
        const given = typeof block.text === 'string' ? block.text.trim() : '';
        const text = given !== '' ? given : (moment?.suggestedText ?? '');
        const image = block.screenshot === false ? null : image_for(block, moment, { number: steps.count, text });
        return {
          ...block,
          text,
          image,
          textEdited: true,
          label: label_of(moment, block.label),
          action: moment?.action ?? block.action,
          source: source_for(block, moment),
        };
      }
      case 'figure': {
        const image = image_for(block, moment, null);
        return image === null ? null : { ...block, image, source: source_for(block, moment) };
      }
      case 'paragraph':
        return { ...block, source: source_for(block, moment) };
      case 'list':
        return {
          ...block,
          items: (Array.isArray(block.items) ? block.items : []).map((item) =>
            is_record(item) ? { ...item, source: source_for(item, moment_of(item)) } : item,
          ),
        };
      case 'table':
        return {
          ...block,
          rows: (Array.isArray(block.rows) ? block.rows : []).map((row) => {
            if (!is_record(row)) return row;
            const rowMoment = moment_of(row);
            return { ...row, label: label_of(rowMoment, row.label), source: source_for(row, rowMoment) };
          }),
        };
      default:
        return block;
    }
  };

  const ids = article_id_book();
  const entries = Array.isArray(topics) ? topics.slice(0, article_limits.topics) : [];
  return entries.flatMap((entry): Topic[] => {
    if (!is_record(entry)) return [];
    const steps = { count: 0 };
    const blocks = (Array.isArray(entry.blocks) ? entry.blocks.slice(0, article_limits.blocks) : [])
      .map((block) => (is_record(block) ? resolve_block(block, steps) : null))
      .filter((block) => block !== null);
    const topic = read_topic({ ...entry, blocks }, ids);
    return topic === null ? [] : [topic];
  });
}
