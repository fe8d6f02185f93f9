// The rules that turn an agent's request into a new article document. Each refuses with one
// sentence and changes nothing, or gives the whole new document.
import { collapse_white_space } from '../guide/guide_text';
import { article_limits, refused, TOPIC_TYPES, type ArticleDocument, type RuleOutcome, type Topic, type TopicType } from './article_types';
import { normalize_topic_types } from './article_views';
import { read_article, serialized_article } from './read_article';
import type { RecordingContext } from './recording_context';
import { resolve_topics } from './resolve_topics';

export const TOPICS_NOT_A_LIST = "topics must be a non-empty array (see doc_get_recording_context's format).";
export const NO_TOPIC_READ = 'None of the topics could be read. Each needs type (task, concept, reference, release_note), title and blocks.';
export const DRAFT_NOT_READ = 'The draft could not be read.';
export const TITLE_REQUIRED = 'title is required.';
export const ARTICLE_TOO_LARGE = 'This article is too large to save. Split it into two articles.';

export interface WrittenTopic {
  readonly type: TopicType;
  readonly title: string;
  readonly blocks: number;
}

export interface SavedTopics {
  readonly document: ArticleDocument;
  readonly written: readonly WrittenTopic[];
}

/** The document re-read whole; refused when it cannot be read or would pass the stored size. */
export function reread_article(candidate: unknown, unreadable: string): RuleOutcome<ArticleDocument> {
  const document = read_article(candidate);
  if (document === null) return refused(unreadable);
  if (serialized_article(document) === null) return refused(ARTICLE_TOO_LARGE);
  return { ok: true, value: document };
}

/**
 * Writes the agent's topics into the article: topics of a type that was sent replace that type's
 * topics, the others stay; topics are ordered by type, the sent ones first within a type.
 */
export function save_topics(document: ArticleDocument, topics: unknown, context: RecordingContext | null, title?: string): RuleOutcome<SavedTopics> {
  if (!Array.isArray(topics) || topics.length === 0) return refused(TOPICS_NOT_A_LIST);
  const sent = resolve_topics(topics, context, document);
  if (sent.length === 0) return refused(NO_TOPIC_READ);
  const sentTypes = new Set(sent.map((topic) => topic.type));
  const kept = document.topics.filter((topic) => !sentTypes.has(topic.type));
  const ordered: Topic[] = TOPIC_TYPES.flatMap((type) => [...sent.filter((t) => t.type === type), ...kept.filter((t) => t.type === type)]);
  const newTitle = title !== undefined && title.trim() !== '' ? title : document.title;
  const read = reread_article({ ...document, title: newTitle, topics: ordered }, DRAFT_NOT_READ);
  if (!read.ok) return read;
  return { ok: true, value: { document: read.value, written: sent.map((t) => ({ type: t.type, title: t.title, blocks: t.blocks.length })) } };
}

/** A new draft: one empty topic per type, or the agent's topics without recording, images or sources. */
export function create_draft(title: unknown, types: unknown, topics: unknown): RuleOutcome<ArticleDocument> {
  const name = collapse_white_space(typeof title === 'string' ? title : '').slice(0, article_limits.title);
  if (name === '') return refused(TITLE_REQUIRED);
  if (topics === undefined) {
    const empty = normalize_topic_types(types).map((type) => ({ type, title: name, blocks: [] }));
    return reread_article({ version: 1, title: name, topics: empty }, DRAFT_NOT_READ);
  }
  const base = read_article({ version: 1, title: name, topics: [] });
  if (base === null) return refused(DRAFT_NOT_READ);
  const saved = save_topics(base, topics, null);
  return saved.ok ? { ok: true, value: saved.value.document } : saved;
}
