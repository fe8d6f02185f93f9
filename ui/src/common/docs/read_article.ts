import { is_record } from '../record_values';
import { article_id_book, is_source_id, type ArticleIdBook } from './article_ids';
import { article_limits, MAX_CAPTURED_AT, SOURCE_KINDS, TOPIC_TYPES } from './article_types';
import type { ArticleBlock, ArticleDocument, ArticleSettings, ArticleSource, Topic, TopicType } from './article_types';
import { article_text, held_whole, single_line_text } from './article_text';
import { read_article_block } from './read_article_blocks';

const LANGUAGE_TAG = /^[A-Za-z]{2,3}(?:-[A-Za-z0-9]{2,8})*$/;
export const UNTITLED_ARTICLE = 'Untitled article';
export const UNTITLED_TOPIC = 'Untitled topic';

export function is_topic_type(value: unknown): value is TopicType {
  return TOPIC_TYPES.some((type) => type === value);
}

export function read_article_settings(value: unknown): ArticleSettings {
  const given = is_record(value) ? value : {};
  const aspect = given.aspect === '16:9' || given.aspect === '4:3' || given.aspect === 'free' ? given.aspect : '16:10';
  return {
    screenshotWidth: held_whole(given.screenshotWidth, 320, 1600) ?? 800,
    scale: given.scale === 1 ? 1 : 2,
    crop: given.crop === 'full' ? 'full' : 'focus',
    aspect,
    callouts: given.callouts !== false,
  };
}

function read_source(value: unknown): ArticleSource | null {
  if (!is_record(value)) return null;
  const kind = SOURCE_KINDS.find((k) => k === value.kind);
  if (kind === undefined) return null;
  const capturedAt = held_whole(value.capturedAt, 0, MAX_CAPTURED_AT);
  return {
    kind,
    ...(is_source_id(value.videoId) ? { videoId: value.videoId } : {}),
    ...(is_source_id(value.sopId) ? { sopId: value.sopId } : {}),
    ...(capturedAt === null ? {} : { capturedAt }),
  };
}

/** A topic with its blocks read in order; null unless it is an object of one of the four types. */
export function read_topic(value: unknown, ids: ArticleIdBook): Topic | null {
  if (!is_record(value) || !is_topic_type(value.type)) return null;
  const id = ids.id(value.id, 'topic');
  const entries = Array.isArray(value.blocks) ? value.blocks.slice(0, article_limits.blocks) : [];
  const blocks = entries.map((entry) => read_article_block(entry, ids)).filter((block): block is ArticleBlock => block !== null);
  return {
    id,
    type: value.type,
    title: single_line_text(value.title, article_limits.title) || UNTITLED_TOPIC,
    shortDescription: article_text(value.shortDescription, article_limits.shortDescription),
    blocks,
  };
}

/**
 * Any JSON value as an article document: what does not fit is dropped or clipped, ids are made
 * unique across the article; only a value that is not an object gives null.
 */
export function read_article(value: unknown): ArticleDocument | null {
  if (!is_record(value)) return null;
  const ids = article_id_book();
  const entries = Array.isArray(value.topics) ? value.topics.slice(0, article_limits.topics) : [];
  const topics = entries.map((entry) => read_topic(entry, ids)).filter((topic): topic is Topic => topic !== null);
  const language = single_line_text(value.language, article_limits.language);
  const product = single_line_text(value.product, article_limits.product);
  const source = read_source(value.source);
  return {
    version: 1,
    title: single_line_text(value.title, article_limits.title) || (topics[0]?.title ?? UNTITLED_ARTICLE),
    settings: read_article_settings(value.settings),
    topics,
    ...(LANGUAGE_TAG.test(language) ? { language } : {}),
    ...(product === '' ? {} : { product }),
    ...(source === null ? {} : { source }),
  };
}

/** The article's JSON text when it fits the stored limit; null when it is too large to save. */
export function serialized_article(document: ArticleDocument): string | null {
  const text = JSON.stringify(document);
  return new TextEncoder().encode(text).length <= article_limits.serializedBytes ? text : null;
}
