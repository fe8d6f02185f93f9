import type { ArticleDocument } from '../../common/docs/article_types';
import { read_article } from '../../common/docs/read_article';
import type { Category } from '../../common/docs/knowledge_base';
import { type Fields, fields, list, text } from '../../common/record_values';
import type { DocsHost } from '../hosts/cloud_hosts';
import type { LibraryHost } from '../hosts/library_host';
import { type AccountFeatureTexts, call_account_feature } from '../tools/account_feature_call';
import { account_video_id } from '../tools/account_video_id';

const DOC_TEXTS: AccountFeatureTexts = {
  notSignedIn:
    'Vantorix Desktop is not signed in to Vantorix. Documentation articles live on your Vantorix account: ask the owner to sign in under Settings → Vantorix account, then try again.',
  featureOff: "Documentation articles are not turned on for your Vantorix site (NEXT_PUBLIC_FEATURE_DOCS). Ask the site's admin.",
  siteLacksFeature: 'Your Vantorix site does not have documentation articles yet. It needs the update that adds them.',
  moduleName: 'docArticles',
};
const NO_DOCS = 'Documentation articles are not available on this Vantorix server.';
const NO_KNOWLEDGE_BASE_HERE = 'The knowledge base is not available on this Vantorix server.';
const KNOWLEDGE_BASE_OFF = "The knowledge base is not turned on for your Vantorix site (NEXT_PUBLIC_FEATURE_KNOWLEDGE_BASE). Ask the site's admin.";
export const CATEGORY_NOT_FOUND = 'Category not found. Use a categoryId from doc_list_categories, or "uncategorized".';
const ARTICLE_NOT_READ = 'The article could not be read.';

/** The backend's refusal of a save at a revision it no longer has, worded for the agent. */
export function doc_conflict(revision: number): string {
  return `The article changed since you read it (now at revision ${revision}). Read it again with doc_get and retry with expectedRevision ${revision}.`;
}

const conflict_of = (error: Fields) => (error.code === 'DOC_CONFLICT' && typeof error.revision === 'number' ? doc_conflict(error.revision) : null);

/** A guide of this computer as the documentation tools see it: none, never uploaded (null), or its link's backend id. */
export type GuideLinkLookup = (id: string) => Promise<{ readonly sopId: string } | null | undefined>;

/** What the documentation tools work through: the account's articles, this computer's projects and guides. */
export interface DocServices {
  readonly docs: DocsHost | null;
  readonly library: Pick<LibraryHost, 'getProject'>;
  readonly guideLink: GuideLinkLookup;
}

/** An article list item as the tools read it. */
export interface ArticleItem {
  readonly _id: string;
  readonly title: string;
  readonly types: readonly string[];
  readonly revision: number;
  readonly categoryId: string | null;
  readonly kbOrder: number | null;
  readonly summary: string;
  readonly createdAt: number | null;
  readonly updatedAt: number | null;
}

const number_or_null = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : null);

export function read_article_item(value: unknown): ArticleItem | null {
  const item = fields(value);
  const id = text(item?._id);
  if (item === null || id === null) return null;
  return {
    _id: id,
    title: text(item.title) ?? '',
    types: list(item.types).filter((type): type is string => typeof type === 'string'),
    revision: number_or_null(item.revision) ?? 0,
    categoryId: text(item.categoryId),
    kbOrder: number_or_null(item.kbOrder),
    summary: text(item.summary) ?? '',
    createdAt: number_or_null(item.createdAt),
    updatedAt: number_or_null(item.updatedAt),
  };
}

export function read_category(value: unknown): Category | null {
  const category = fields(value);
  if (category === null || typeof category._id !== 'string') return null;
  return category as unknown as Category;
}

/** The documentation tools' door to the account, with the gates every call passes. */
export class DocClient {
  constructor(private readonly services: DocServices) {}

  /** The article operations of the window, or the sentence that says there are none. */
  host(): DocsHost {
    if (this.services.docs === null) throw new Error(NO_DOCS);
    return this.services.docs;
  }

  /** The same check for the knowledge-base tools, with their own sentence. */
  knowledge_base_host(): DocsHost {
    if (this.services.docs === null) throw new Error(NO_KNOWLEDGE_BASE_HERE);
    return this.services.docs;
  }

  call(name: string, args: Readonly<Record<string, unknown>>): Promise<unknown> {
    const docs = this.host();
    return call_account_feature(docs, () => docs.siteHasDocs(), DOC_TEXTS, name, args, conflict_of);
  }

  async require_knowledge_base(): Promise<void> {
    if (!(await this.knowledge_base_host().siteHasKnowledgeBase())) throw new Error(KNOWLEDGE_BASE_OFF);
  }

  /** The categories for display: none with the knowledge base off, or when they cannot be read. */
  async display_categories(): Promise<Category[]> {
    if (!(await this.host().siteHasKnowledgeBase())) return [];
    try {
      return this.read_categories(await this.call('categories', {}));
    } catch {
      return [];
    }
  }

  read_categories(reply: unknown): Category[] {
    return Array.isArray(reply) ? reply.map(read_category).filter((category): category is Category => category !== null) : [];
  }

  /** The category of `id`, or the sentence naming the ids to use. */
  async category(id: string): Promise<Category> {
    const found = this.read_categories(await this.call('categories', {})).find((category) => category._id === id);
    if (found === undefined) throw new Error(CATEGORY_NOT_FOUND);
    return found;
  }

  async articles(): Promise<ArticleItem[]> {
    const reply = await this.call('list', {});
    return list(reply).map(read_article_item).filter((item): item is ArticleItem => item !== null);
  }

  /** The article with its stored document read, and its image addresses. */
  async article(articleId: string): Promise<{ readonly item: ArticleItem; readonly document: ArticleDocument; readonly assetUrls: Readonly<Record<string, string>> }> {
    const reply = await this.call('get', { articleId });
    const item = read_article_item(reply);
    const document = read_article(fields(reply)?.document);
    if (item === null || document === null) throw new Error(ARTICLE_NOT_READ);
    const urls = fields(fields(reply)?.assetUrls) ?? {};
    return { item, document, assetUrls: Object.fromEntries(Object.entries(urls).filter((entry): entry is [string, string] => typeof entry[1] === 'string')) };
  }

  /** A recording named by a project of this computer goes by its copy's id; any other id is the account's. */
  video_source(videoId: string): Promise<string> {
    return account_video_id(
      this.services.library,
      videoId,
      (title) => `${title} is not on Vantorix yet, and articles are made from the copy there. Share it first (request_export, then share_video), then try again.`,
    );
  }

  /** A guide of this computer goes by its copy's id; a guide never uploaded is refused; any other id is the account's. */
  async guide_source(sopId: string): Promise<string> {
    const link = await this.services.guideLink(sopId);
    if (link === undefined) return sopId;
    if (link === null) throw new Error('That guide is on this computer only, and articles are made from the copy on Vantorix. Upload it first (sop_upload), then try again.');
    return link.sopId;
  }

  /** The editor link of an article: its path, and its address when a web address is set. */
  async editor_link(articleId: string): Promise<{ readonly editorPath: string; readonly editorUrl?: string }> {
    const editorPath = `/docs/${encodeURIComponent(articleId)}`;
    const web = await this.host().webUrl();
    return web === null ? { editorPath } : { editorPath, editorUrl: `${web.replace(/\/+$/, '')}${editorPath}` };
  }
}
