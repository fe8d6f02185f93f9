import { create_draft, save_topics } from '../../common/docs/article_rules';
import { article_limits, TOPIC_TYPES, type TopicType } from '../../common/docs/article_types';
import { article_agent_view, article_asset_ids, normalize_topic_types } from '../../common/docs/article_views';
import { insert_screenshot } from '../../common/docs/insert_screenshot';
import type { Category } from '../../common/docs/knowledge_base';
import { sort_kb } from '../../common/docs/knowledge_base';
import { read_article } from '../../common/docs/read_article';
import { read_recording_context, recording_context_view } from '../../common/docs/recording_context';
import type { ArticleExportFormat } from '../../common/docs/article_export/build_article_export';
import { fields, list, text } from '../../common/record_values';
import { error_text } from '../../common/error_text';
import { type ArticleItem, doc_conflict, type DocClient } from './doc_client';
import { write_article_export } from './doc_export_file';
import { article_strings } from './doc_translation';

type Args = Readonly<Record<string, unknown>>;

const CREATE_NEXT = 'Read the moments with doc_get_recording_context, then write the topics with doc_save_draft. Screenshots render when the article is opened in Vantorix.';
const DRAFT_NEXT =
  'It is a draft: nobody outside the editor sees it until someone publishes it in Vantorix. Improve the topics with doc_save_draft (expectedRevision from this answer).';
const SCREENSHOT_NOTE = 'The screenshot is made when the article is opened in Vantorix.';
const EXPORT_NOTES = {
  docbook:
    'In Paligo: Content Manager → a folder\'s menu → Import content → DocBook 5, then upload this zip. Screenshots are written as stored (blurred where blurred); numbered callouts and crops are drawn only in exports from the Vantorix editor.',
  other: 'Screenshots are written as stored; numbered callouts and crops are drawn only in exports from the Vantorix editor.',
} as const;
const EXPORT_FORMATS = ['docbook', 'markdown', 'html', 'docx'] as const;
const UNCATEGORIZED = 'uncategorized';

/** A text argument trimmed; an empty one counts as absent. */
export const given_text = (value: unknown): string | undefined => (typeof value === 'string' && value.trim() !== '' ? value.trim() : undefined);

export function required(args: Args, name: string): string {
  const value = given_text(args[name]);
  if (value === undefined) throw new Error(`${name} is required.`);
  return value;
}

function expected_revision(value: unknown): number {
  if (typeof value !== 'number' || !Number.isInteger(value)) throw new Error('expectedRevision must be the revision you read.');
  return value;
}

const in_category = (item: ArticleItem, categories: readonly Category[]) => (item.categoryId !== null && categories.some((c) => c._id === item.categoryId) ? item.categoryId : null);

function listed(item: ArticleItem, categories: readonly Category[]) {
  const categoryId = in_category(item, categories);
  return {
    articleId: item._id,
    title: item.title,
    types: item.types,
    revision: item.revision,
    categoryId,
    categoryName: categories.find((c) => c._id === categoryId)?.name ?? null,
    order: item.kbOrder,
    summary: item.summary,
    updatedAt: item.updatedAt,
  };
}

/** The article tools' operations over the documentation client. */
export function doc_article_operations(client: DocClient) {
  const linked = async <T extends object>(articleId: string, value: T) => ({ ...value, ...(await client.editor_link(articleId)) });

  const read_and_check = async (args: Args) => {
    const articleId = required(args, 'articleId');
    const expected = expected_revision(args.expectedRevision);
    const article = await client.article(articleId);
    if (article.item.revision !== expected) throw new Error(doc_conflict(article.item.revision));
    const context = read_recording_context(await client.call('recordingContext', { articleId }));
    return { articleId, article, context };
  };

  const save = async (articleId: string, document: unknown, revision: number) => fields(await client.call('save', { articleId, document, expectedRevision: revision }));

  return {
    docList: async (args: Args) => {
      client.host();
      const query = (given_text(args.query) ?? '').toLowerCase().slice(0, 200);
      const limit = typeof args.limit === 'number' && Number.isFinite(args.limit) ? Math.min(200, Math.max(1, Math.floor(args.limit))) : 50;
      const categoryId = given_text(args.categoryId);
      const [items, categories] = [await client.articles(), await client.display_categories()];
      let shown = items.filter((item) => item.title.toLowerCase().includes(query));
      if (categoryId !== undefined) {
        const wanted = categoryId === UNCATEGORIZED ? null : categoryId;
        shown = sort_kb(
          shown.filter((item) => in_category(item, categories) === wanted).map((item) => ({ ...item, order: item.kbOrder, createdAt: item.createdAt ?? 0 })),
        );
      }
      return Promise.all(shown.slice(0, limit).map((item) => linked(item._id, listed(item, categories))));
    },

    docGet: async (args: Args) => {
      const articleId = required(args, 'articleId');
      const { item, document, assetUrls } = await client.article(articleId);
      const categories = await client.display_categories();
      const used = new Set(article_asset_ids(document));
      const imageUrls = Object.fromEntries(Object.entries(assetUrls).filter(([id]) => used.has(id)));
      return linked(articleId, { ...listed(item, categories), document: article_agent_view(document), imageUrls });
    },

    docRecordingContext: async (args: Args) => {
      client.host();
      const articleId = given_text(args.articleId);
      const videoId = given_text(args.videoId);
      const sopId = given_text(args.sopId);
      if (articleId !== undefined) {
        const { item } = await client.article(articleId);
        const context = read_recording_context(await client.call('recordingContext', { articleId }));
        if (context === null) throw new Error('This article has no recording or guide to read from.');
        return linked(articleId, { articleId, revision: item.revision, ...recording_context_view(context) });
      }
      if (videoId === undefined && sopId === undefined) throw new Error('Give articleId, videoId or sopId.');
      const source = videoId !== undefined ? { videoId: await client.video_source(videoId) } : { sopId: await client.guide_source(sopId as string) };
      const context = read_recording_context(await client.call('recordingContext', source));
      return context === null ? null : recording_context_view(context);
    },

    docCreateArticle: async (args: Args) => {
      client.host();
      const videoId = given_text(args.videoId);
      const sopId = given_text(args.sopId);
      if (videoId !== undefined && sopId !== undefined) throw new Error('Give videoId or sopId, not both.');
      if (videoId === undefined && sopId === undefined) throw new Error('Give the videoId of a recording (list_videos) or the sopId of a guide (sop_list).');
      const source = videoId !== undefined ? { videoId: await client.video_source(videoId) } : { sopId: await client.guide_source(sopId as string) };
      const title = typeof args.title === 'string' ? args.title.slice(0, article_limits.title) : undefined;
      const created = fields(await client.call('create', { ...source, types: normalize_topic_types(args.types), ...(title === undefined ? {} : { title }) })) ?? {};
      const articleId = text(created.articleId) ?? '';
      return linked(articleId, { ...created, next: CREATE_NEXT });
    },

    docCreateDraft: async (args: Args) => {
      client.host();
      if (args.topics !== undefined && (!Array.isArray(args.topics) || args.topics.length === 0)) throw new Error('topics must be a non-empty array, or left out.');
      if (args.categoryId !== undefined && args.categoryId !== null && typeof args.categoryId !== 'string') {
        throw new Error('categoryId must be a category ID from doc_list_categories, or "uncategorized".');
      }
      const named = given_text(args.categoryId);
      const categoryId = named === undefined || named === UNCATEGORIZED ? null : named;
      const built = create_draft(args.title, args.types, args.topics);
      if (!built.ok) throw new Error(built.message);
      if (categoryId !== null) {
        await client.require_knowledge_base();
        await client.category(categoryId);
      }
      const document = built.value;
      const types = [...new Set(document.topics.map((topic) => topic.type))];
      const created = fields(await client.call('create', { types, title: document.title, categoryId, document })) ?? {};
      const articleId = text(created.articleId) ?? '';
      const description = given_text(args.description);
      if (description !== undefined) await client.call('setSummary', { articleId, summary: description.slice(0, 300) });
      const { item, document: stored } = await client.article(articleId);
      // A draft without a category has no category name to show, so the knowledge base is not asked.
      const categories = categoryId === null ? [] : await client.display_categories();
      const view = listed(item, categories);
      return linked(articleId, {
        articleId,
        title: view.title,
        types: view.types,
        revision: view.revision,
        categoryId: view.categoryId,
        categoryName: view.categoryName,
        summary: view.summary,
        topics: stored.topics.map((topic) => ({ type: topic.type, title: topic.title, blocks: topic.blocks.length })),
        published: false,
        next: DRAFT_NEXT,
      });
    },

    docSaveDraft: async (args: Args) => {
      required(args, 'articleId');
      expected_revision(args.expectedRevision);
      if (!Array.isArray(args.topics) || args.topics.length === 0) throw new Error('topics must be a non-empty array.');
      const { articleId, article, context } = await read_and_check(args);
      const saved = save_topics(article.document, args.topics, context, given_text(args.title)?.slice(0, article_limits.title));
      if (!saved.ok) throw new Error(saved.message);
      const reply = await save(articleId, saved.value.document, article.item.revision);
      return linked(articleId, { articleId, revision: reply?.revision ?? article.item.revision + 1, topics: saved.value.written });
    },

    docInsertScreenshot: async (args: Args) => {
      required(args, 'articleId');
      expected_revision(args.expectedRevision);
      const momentId = given_text(args.momentId);
      const timeMs = typeof args.timeMs === 'number' && Number.isFinite(args.timeMs) ? args.timeMs : undefined;
      if (timeMs === undefined && momentId === undefined) throw new Error('Give timeMs or a momentId.');
      const { articleId, article, context } = await read_and_check(args);
      const topic = TOPIC_TYPES.find((type) => type === args.topic) as TopicType | undefined;
      const inserted = insert_screenshot(
        article.document,
        {
          ...(topic === undefined ? {} : { topic }),
          ...(momentId === undefined ? {} : { momentId }),
          ...(timeMs === undefined ? {} : { timeMs }),
          ...(fields(args.crop) === null ? {} : { crop: args.crop }),
          ...(given_text(args.caption) === undefined ? {} : { caption: given_text(args.caption) as string }),
          ...(given_text(args.alt) === undefined ? {} : { alt: given_text(args.alt) as string }),
          ...(given_text(args.after) === undefined ? {} : { after: given_text(args.after) as string }),
        },
        context,
      );
      if (!inserted.ok) throw new Error(inserted.message);
      const reply = await save(articleId, inserted.value.document, article.item.revision);
      const { blockId, imageId, timeMs: at } = inserted.value;
      return linked(articleId, { articleId, revision: reply?.revision ?? article.item.revision + 1, blockId, imageId, topic: inserted.value.topic, timeMs: at, note: SCREENSHOT_NOTE });
    },

    docExport: async (args: Args) => {
      const docs = client.host();
      const articleId = required(args, 'articleId');
      const format = args.format as ArticleExportFormat;
      if (!EXPORT_FORMATS.includes(format)) throw new Error('format must be docbook (Paligo), markdown, html or docx.');
      const language = given_text(args.language);
      // The editor link waits on nothing of the export: it is asked now and read at the end.
      const link = client.editor_link(articleId);
      link.catch(() => undefined); // read below, unless the export fails first
      const data = fields(await client.call('exportData', { articleId, ...(language === undefined ? {} : { lang: language }) }));
      const document = read_article(data?.document);
      if (data === null || document === null) throw new Error('The article could not be read.');
      const { built, written } = await write_article_export(docs, format, document, fields(data.assetUrls) ?? {});
      const { path, bytes } = written;
      const { filename } = built;
      return { articleId, format, path, filename, bytes, files: built.files.length, missingImages: built.missingImages, note: format === 'docbook' ? EXPORT_NOTES.docbook : EXPORT_NOTES.other, ...(await link) };
    },

    docTranslate: async (args: Args) => {
      client.host();
      const articleId = required(args, 'articleId');
      const language = required(args, 'language');
      await client.require_knowledge_base();
      const reply = fields(await client.call('translation', { articleId, lang: language })) ?? {};
      const progress = fields(reply.progress) ?? {};
      return linked(articleId, {
        articleId,
        language,
        sourceLanguage: reply.sourceLang ?? null,
        revision: reply.revision ?? null,
        status: progress.status ?? null,
        progress: { translated: progress.translated ?? 0, outdated: progress.outdated ?? 0, untranslated: progress.untranslated ?? 0, total: progress.total ?? 0 },
        strings: article_strings(list(reply.source), list(reply.entries), args.all === true),
      });
    },

    docSaveTranslation: async (args: Args) => {
      client.host();
      const articleId = required(args, 'articleId');
      const language = required(args, 'language');
      if (!Array.isArray(args.strings) || args.strings.length === 0) throw new Error('strings must be a non-empty array of { key, text }.');
      const entries = args.strings.flatMap((entry: unknown) => {
        const string = fields(entry);
        return string !== null && typeof string.key === 'string' && typeof string.text === 'string' ? [{ key: string.key, text: string.text }] : [];
      });
      await client.require_knowledge_base();
      let saved: Readonly<Record<string, unknown>>;
      try {
        saved =
          fields(
            await client.call('saveTranslation', {
              articleId,
              lang: language,
              entries,
              ...(given_text(args.summary) === undefined ? {} : { summary: given_text(args.summary) }),
              ...(typeof args.expectedRevision === 'number' ? { expectedRevision: args.expectedRevision } : {}),
            }),
          ) ?? {};
      } catch (error) {
        if (error_text(error).includes('changed in another tab')) throw new Error('The translation changed since you read it. Read it again with doc_translate.');
        throw error;
      }
      if (args.publish === true) await client.call('publishTranslation', { articleId, lang: language });
      return linked(articleId, { articleId, language, revision: saved.revision ?? null, status: args.publish === true ? 'published' : (saved.status ?? null), progress: saved.progress ?? null });
    },
  };
}

export type DocArticleOperations = ReturnType<typeof doc_article_operations>;
