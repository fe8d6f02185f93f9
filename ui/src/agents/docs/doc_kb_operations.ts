import { check_header_links } from '../../common/docs/header_links';
import { type HeaderLink, help_centre_view, type Languages, merge_languages, read_languages, site_save_args, type SiteFields } from '../../common/docs/help_centre';
import { before_id_at, category_view, sort_kb } from '../../common/docs/knowledge_base';
import { fields, text } from '../../common/record_values';
import { given_text, required } from './doc_article_operations';
import { CATEGORY_NOT_FOUND, type DocClient } from './doc_client';

type Args = Readonly<Record<string, unknown>>;

const UNCATEGORIZED = 'uncategorized';
const CATEGORY_ID_RULE = 'categoryId must be a category ID from doc_list_categories, or "uncategorized".';
const VISIBILITY_RULE = 'visibility must be "public" or "internal".';

function visibility_of(value: unknown): 'public' | 'internal' | undefined {
  if (value === undefined || value === null) return undefined;
  if (value !== 'public' && value !== 'internal') throw new Error(VISIBILITY_RULE);
  return value;
}

/** A category id argument: null (also empty or "uncategorized") for none. */
function target_category(value: unknown): string | null {
  if (value === null || value === undefined) return null;
  if (typeof value !== 'string') throw new Error(CATEGORY_ID_RULE);
  const id = value.trim();
  return id === '' || id === UNCATEGORIZED ? null : id;
}

function header_links(value: unknown): HeaderLink[] | undefined {
  if (value === undefined) return undefined;
  const links = Array.isArray(value) ? value.map(fields) : null;
  if (links === null || links.some((link) => link === null || typeof link.label !== 'string' || typeof link.url !== 'string')) {
    throw new Error('headerLinks must be a list of { label, url }, in order ([] removes them all).');
  }
  const copied = links.map((link) => ({ label: link?.label as string, url: link?.url as string }));
  // The help centre is a public site: links go out only as the editor's own rules allow them.
  const checked = check_header_links(copied);
  if (!checked.ok) throw new Error(checked.message);
  return [...checked.links];
}

function languages_given(value: unknown): Partial<Languages> | undefined {
  if (value === undefined) return undefined;
  const given = fields(value);
  if (given === null) throw new Error('languages must be an object: { enabled, defaultLang, others }.');
  if (given.enabled !== undefined && typeof given.enabled !== 'boolean') throw new Error('languages.enabled must be true or false.');
  if (given.defaultLang !== undefined && (typeof given.defaultLang !== 'string' || given.defaultLang.trim() === '')) throw new Error('languages.defaultLang must be a language code such as en.');
  if (given.others !== undefined && (!Array.isArray(given.others) || !given.others.every((code) => typeof code === 'string'))) {
    throw new Error('languages.others must be a list of language codes such as ["fr", "pt-BR"].');
  }
  if (given.enabled === undefined && given.defaultLang === undefined && given.others === undefined) throw new Error('languages needs enabled, defaultLang or others.');
  return {
    ...(given.enabled === undefined ? {} : { enabled: given.enabled as boolean }),
    ...(given.defaultLang === undefined ? {} : { defaultLang: (given.defaultLang as string).trim() }),
    ...(given.others === undefined ? {} : { others: given.others as string[] }),
  };
}

/** The knowledge-base tools' operations over the documentation client. */
export function doc_kb_operations(client: DocClient) {
  const gate = async () => {
    client.knowledge_base_host();
    await client.require_knowledge_base();
  };
  const read_back = async (categoryId: string) => category_view(await client.category(categoryId));
  const help_centre = async () => {
    const [site, languages] = await Promise.all([client.call('siteSettings', {}), client.call('languages', {})]);
    return { view: help_centre_view(site, languages), languages: read_languages(languages) };
  };

  return {
    docListCategories: async () => {
      await gate();
      const [categories, articles] = await Promise.all([client.call('categories', {}), client.articles()]);
      const read = client.read_categories(categories);
      const known = new Set(read.map((category) => category._id));
      return {
        categories: sort_kb(read).map(category_view),
        uncategorizedCount: articles.filter((article) => article.categoryId === null || !known.has(article.categoryId)).length,
      };
    },

    docCreateCategory: async (args: Args) => {
      client.knowledge_base_host();
      const name = required(args, 'name');
      const visibility = visibility_of(args.visibility);
      const parentId = given_text(args.parentId) ?? null;
      await gate();
      if (parentId !== null) await client.category(parentId);
      const created = fields(await client.call('createCategory', { name, description: given_text(args.description) ?? '', icon: given_text(args.icon) ?? '', parentId }));
      const categoryId = text(created?.categoryId);
      if (categoryId === null) throw new Error('Vantorix did not answer with the new category.');
      if (visibility !== undefined) await client.call('updateCategory', { categoryId, visibility });
      return read_back(categoryId);
    },

    docUpdateCategory: async (args: Args) => {
      client.knowledge_base_host();
      const categoryId = required(args, 'categoryId');
      const change: Record<string, unknown> = {};
      for (const field of ['name', 'slug', 'description', 'icon'] as const) {
        const value = args[field];
        if (value === undefined) continue;
        if (typeof value !== 'string') throw new Error(`${field} must be text.`);
        if (field === 'name' && value.trim() === '') throw new Error('name is required.');
        if (field === 'slug' && value.trim() === '') continue;
        change[field] = value.trim();
      }
      const visibility = visibility_of(args.visibility);
      if (visibility !== undefined) change.visibility = visibility;
      if (Object.keys(change).length === 0) throw new Error('Nothing to change: give name, slug, description, icon or visibility.');
      await gate();
      await client.category(categoryId);
      await client.call('updateCategory', { categoryId, ...change });
      return read_back(categoryId);
    },

    docMoveArticle: async (args: Args) => {
      client.knowledge_base_host();
      const articleId = required(args, 'articleId');
      if (args.index !== undefined && (typeof args.index !== 'number' || !Number.isInteger(args.index) || args.index < 0)) {
        throw new Error('index must be a whole number, 0 or more.');
      }
      const categoryId = target_category(args.categoryId);
      await gate();
      const [categories, articles] = await Promise.all([client.call('categories', {}), client.articles()]);
      const known = client.read_categories(categories);
      if (categoryId !== null && !known.some((category) => category._id === categoryId)) throw new Error(CATEGORY_NOT_FOUND);
      const group = articles
        .filter((article) => (categoryId === null ? article.categoryId === null || !known.some((c) => c._id === article.categoryId) : article.categoryId === categoryId))
        .map((article) => ({ _id: article._id, order: article.kbOrder, createdAt: article.createdAt ?? 0 }));
      const ids = sort_kb(group).map((article) => article._id);
      const beforeId = typeof args.index === 'number' ? before_id_at(ids, articleId, args.index) : null;
      const moved = fields(await client.call('moveArticle', { articleId, categoryId, beforeId })) ?? {};
      return { articleId, ...moved };
    },

    docGetHelpCentre: async () => {
      await gate();
      return (await help_centre()).view;
    },

    docUpdateHelpCentre: async (args: Args) => {
      client.knowledge_base_host();
      if (args.live !== undefined && typeof args.live !== 'boolean') throw new Error('live must be true or false.');
      const site: { -readonly [K in keyof SiteFields]?: SiteFields[K] } = {};
      for (const field of ['name', 'slug', 'brandColor'] as const) {
        if (args[field] === undefined) continue;
        const value = given_text(args[field]);
        if (value === undefined) throw new Error(`${field} is required.`);
        site[field] = value;
      }
      if (args.tagline !== undefined) site.tagline = typeof args.tagline === 'string' ? args.tagline.trim() : '';
      const visibility = visibility_of(args.visibility);
      if (visibility !== undefined) site.visibility = visibility;
      if (typeof args.live === 'boolean') site.live = args.live;
      const links = header_links(args.headerLinks);
      const languages = languages_given(args.languages);
      if (Object.keys(site).length === 0 && links === undefined && languages === undefined) {
        throw new Error('Nothing to change: give name, slug, tagline, brandColor, visibility, live, headerLinks or languages.');
      }
      await gate();
      const current = help_centre_view(await client.call('siteSettings', {}), null);
      if (Object.keys(site).length > 0 || (!current.configured && links === undefined)) await client.call('saveSite', { ...site_save_args(current, site) });
      if (links !== undefined) await client.call('saveHeaderLinks', { links });
      if (languages !== undefined) {
        const stored = read_languages(await client.call('languages', {}));
        await client.call('saveLanguages', { ...merge_languages(stored, languages) });
      }
      return (await help_centre()).view;
    },
  };
}

export type DocKbOperations = ReturnType<typeof doc_kb_operations>;
