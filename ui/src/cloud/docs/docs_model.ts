// The Docs screens' data: articles as `docArticles:list` gives them, the categories of the
// knowledge base, and how the main list filters, groups and moves them.
import { TOPIC_TYPES, TOPIC_TYPE_TEXTS, type TopicType } from '../../common/docs/article_types';
import { category_tree, kb_limits, sort_kb, type Category } from '../../common/docs/knowledge_base';
import { count, fields, non_empty_text, read_records, text, type Fields } from '../../common/record_values';

export interface DocArticle {
  readonly _id: string;
  readonly title: string;
  readonly summary: string;
  readonly types: readonly TopicType[];
  readonly updatedAt: number;
  readonly createdAt: number | null;
  readonly categoryId: string | null;
  readonly order: number | null;
  readonly canEdit: boolean;
  readonly onlyMe: boolean;
  readonly visibility: 'public' | 'internal';
  readonly revision: number;
  readonly publishedRevision: number | null;
}

/** A category's name and description in one of the help centre's other languages. */
export interface CategoryTranslation {
  readonly name: string;
  readonly description: string;
}

export interface KbCategory extends Category {
  readonly canEdit: boolean;
  readonly articleCount: number;
  /** By language code. */
  readonly translations: Readonly<Record<string, CategoryTranslation>>;
}

function read_translations(value: unknown): Record<string, CategoryTranslation> {
  const byLanguage: Record<string, CategoryTranslation> = {};
  for (const [code, entry] of Object.entries(fields(value) ?? {})) {
    const name = text(fields(entry)?.name) ?? '';
    if (name.trim() !== '') byLanguage[code] = { name, description: text(fields(entry)?.description) ?? '' };
  }
  return byLanguage;
}

/**
 * The translations a category dialog sends: those of the other languages with a name, trimmed and
 * clipped to the category limits, a blank description left out.
 */
export function translations_to_send(edits: Readonly<Record<string, CategoryTranslation>>, others: readonly string[]): Record<string, { name: string; description?: string }> {
  const sent: Record<string, { name: string; description?: string }> = {};
  for (const code of others) {
    const name = (edits[code]?.name ?? '').trim().slice(0, kb_limits.name);
    if (name === '') continue;
    const description = (edits[code]?.description ?? '').trim().slice(0, kb_limits.description);
    sent[code] = description === '' ? { name } : { name, description };
  }
  return sent;
}

export function read_articles(value: unknown): DocArticle[] {
  return [
    ...read_records(value, (entry: Fields): DocArticle | null => {
      const id = non_empty_text(entry._id);
      if (id === null) return null;
      const types = Array.isArray(entry.types) ? TOPIC_TYPES.filter((type) => (entry.types as unknown[]).includes(type)) : [];
      return {
        _id: id,
        title: non_empty_text(entry.title) ?? 'Untitled article',
        summary: text(entry.summary) ?? '',
        types,
        updatedAt: count(entry.updatedAt) ?? 0,
        createdAt: count(entry.createdAt),
        categoryId: non_empty_text(entry.categoryId),
        order: count(entry.kbOrder),
        canEdit: entry.canEdit === true,
        onlyMe: entry.onlyMe === true,
        visibility: entry.visibility === 'internal' ? 'internal' : 'public',
        revision: count(entry.revision) ?? 0,
        publishedRevision: count(entry.publishedRevision),
      };
    }),
  ];
}

export function read_categories(value: unknown): KbCategory[] {
  return [
    ...read_records(value, (entry: Fields): KbCategory | null => {
      const id = non_empty_text(entry._id);
      const name = non_empty_text(entry.name);
      if (id === null || name === null) return null;
      return {
        _id: id,
        name,
        slug: text(entry.slug) ?? '',
        description: text(entry.description) ?? '',
        icon: text(entry.icon) ?? '',
        parentId: non_empty_text(entry.parentId),
        order: count(entry.order),
        createdAt: count(entry.createdAt),
        visibility: entry.visibility === 'internal' ? 'internal' : 'public',
        articleCount: count(entry.articleCount) ?? 0,
        canEdit: entry.canEdit === true,
        translations: read_translations(entry.translations),
      };
    }),
  ];
}

export type PublicationState = 'draft' | 'published' | 'changed';
export const PUBLICATION_LABELS: Readonly<Record<PublicationState, string>> = { draft: 'Draft', published: 'Published', changed: 'Unpublished changes' };

export function publication_state(article: DocArticle): PublicationState {
  if (article.publishedRevision === null) return 'draft';
  return article.publishedRevision === article.revision ? 'published' : 'changed';
}

export type StatusFilter = 'all' | 'drafts' | 'published';

/** The counts on the status filters: drafts were never published; published includes unpublished changes. */
export function status_counts(articles: readonly DocArticle[]): Readonly<Record<StatusFilter, number>> {
  const drafts = articles.filter((a) => publication_state(a) === 'draft').length;
  return { all: articles.length, drafts, published: articles.length - drafts };
}

/** The article types present, sorted by label. */
export function present_types(articles: readonly DocArticle[]): TopicType[] {
  const present = new Set(articles.flatMap((a) => a.types));
  return [...present].sort((a, b) => TOPIC_TYPE_TEXTS[a].label.localeCompare(TOPIC_TYPE_TEXTS[b].label));
}

export interface ArticleFilters {
  readonly status: StatusFilter;
  readonly type: TopicType | 'all';
  readonly query: string;
}

export function filter_articles(articles: readonly DocArticle[], filters: ArticleFilters): DocArticle[] {
  const query = filters.query.trim().toLowerCase();
  return articles.filter((article) => {
    const state = publication_state(article);
    if (filters.status === 'drafts' && state !== 'draft') return false;
    if (filters.status === 'published' && state === 'draft') return false;
    if (filters.type !== 'all' && !article.types.includes(filters.type)) return false;
    return query === '' || article.title.toLowerCase().includes(query) || article.summary.toLowerCase().includes(query);
  });
}

export const UNCATEGORIZED = 'uncategorized';

/** The category an article is in: its own when that still exists, else none. */
export function article_category(article: DocArticle, categories: readonly KbCategory[]): string | null {
  return article.categoryId !== null && categories.some((c) => c._id === article.categoryId) ? article.categoryId : null;
}

export interface Section {
  /** A category id, or null for "Uncategorized". */
  readonly id: string | null;
  readonly category: KbCategory | null;
  readonly depth: 0 | 1;
  readonly articles: readonly DocArticle[];
}

/** The sections of the main list for "All articles" (null), one top-level category with its children, or "Uncategorized". */
export function list_sections(articles: readonly DocArticle[], categories: readonly KbCategory[], selected: string | null): Section[] {
  const in_section = (id: string | null) => sort_kb(articles.filter((a) => article_category(a, categories) === id));
  const uncategorized: Section = { id: null, category: null, depth: 0, articles: in_section(null) };
  if (selected === UNCATEGORIZED) return [uncategorized];
  const tree = category_tree(categories);
  const rows = tree.flatMap((node) => [
    { category: node.category, depth: 0 as const },
    ...node.children.map((category) => ({ category, depth: 1 as const })),
  ]);
  const chosen = selected === null ? null : tree.find((node) => node.category._id === selected) ?? null;
  const child = selected === null || chosen !== null ? null : rows.find((row) => row.category._id === selected) ?? null;
  const shown = chosen !== null ? rows.filter((row) => row.category._id === chosen.category._id || row.category.parentId === chosen.category._id) : child !== null ? [child] : rows;
  const sections = shown.map((row) => ({ id: row.category._id, category: row.category, depth: row.depth, articles: in_section(row.category._id) }));
  return chosen === null && child === null ? [...sections, uncategorized] : sections;
}

/** A category id from the page address that names a category, or "uncategorized"; anything else shows all articles. */
export function selected_category(id: string | undefined, categories: readonly KbCategory[]): string | null {
  if (id === undefined) return null;
  if (id === UNCATEGORIZED) return UNCATEGORIZED;
  return categories.some((c) => c._id === id) ? id : null;
}

/** "just now", "{n} min ago", "{n} h ago", "{n} d ago" under a week, else the date. */
export function article_age(at: number, now: number): string {
  const elapsed = Math.max(0, now - at);
  if (elapsed < 60_000) return 'just now';
  if (elapsed < 3_600_000) return `${Math.floor(elapsed / 60_000)} min ago`;
  if (elapsed < 86_400_000) return `${Math.floor(elapsed / 3_600_000)} h ago`;
  if (elapsed < 7 * 86_400_000) return `${Math.floor(elapsed / 86_400_000)} d ago`;
  return new Intl.DateTimeFormat('en', { dateStyle: 'medium' }).format(at);
}

/** "Edited {ago}" of the simple list: minutes and hours, else the date. */
export function edited_ago(at: number, now: number): string {
  const elapsed = Math.max(0, now - at);
  if (elapsed < 60_000) return 'Edited just now';
  if (elapsed < 3_600_000) return `Edited ${Math.floor(elapsed / 60_000)} min ago`;
  if (elapsed < 86_400_000) return `Edited ${Math.floor(elapsed / 3_600_000)} h ago`;
  return `Edited ${new Intl.DateTimeFormat('en', { dateStyle: 'medium' }).format(at)}`;
}

