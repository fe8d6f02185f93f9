import { text_bytes, type BundleEntry, zip_bundle } from '../../guide/export/guide_zip';
import type { ArticleDocument } from '../article_types';
import { file_name_slug } from '../export_helpers';
import { type ArticleImageLoader, article_pictures, load_pictures } from './article_images';
import { article_docbook, docbook_problems } from './article_docbook';
import { article_html_pages } from './article_html';
import { article_markdown } from './article_markdown';
import { article_word_entries } from './article_word';

export type ArticleExportFormat = 'docbook' | 'markdown' | 'html' | 'docx';

/** A DocBook file that would not import: the sentence and what is wrong with it. */
export class ArticleExportError extends Error {
  constructor(
    message: string,
    readonly problems: readonly string[],
  ) {
    super(message);
    this.name = 'ArticleExportError';
  }
}

export const DOCBOOK_CHECKS_FAILED = 'The DocBook file did not pass its checks.';

export interface ArticleExport {
  readonly filename: string;
  readonly mimeType: string;
  readonly chunks: readonly Uint8Array[];
  /** The files written, by their path in the zip (the one Word file for docx). */
  readonly files: readonly string[];
  readonly missingImages: number;
}

export interface ArticleExportInput {
  readonly document: ArticleDocument;
  readonly loadImage: ArticleImageLoader;
  readonly now?: Date;
}

const ZIP = 'application/zip';
const WORD = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';

/**
 * The article as Word, or as a zip of DocBook 5, GitHub-flavoured Markdown or pages of HTML whose
 * entries sit in a folder named after its slug; pictures are fetched four at a time, and those
 * that cannot be had are counted as missing.
 */
export async function build_article_export(format: ArticleExportFormat, input: ArticleExportInput): Promise<ArticleExport> {
  const { document } = input;
  const slug = file_name_slug(document.title, 'article');
  const now = input.now ?? new Date();
  const { loaded, missing } = await load_pictures(article_pictures(document), input.loadImage);
  if (format === 'docx') {
    const bytes = zip_bundle(article_word_entries(document, loaded), now);
    return { filename: `${slug}.docx`, mimeType: WORD, chunks: [bytes], files: [`${slug}.docx`], missingImages: missing };
  }
  const texts: { readonly path: string; readonly text: string }[] =
    format === 'markdown' ? [{ path: 'README.md', text: article_markdown(document, loaded) }] : format === 'html' ? article_html_pages(document, loaded) : [{ path: `${slug}.xml`, text: article_docbook(document, loaded) }];
  if (format === 'docbook') {
    const problems = docbook_problems(texts[0]?.text ?? '', new Set(loaded.map((picture) => picture.file)));
    if (problems.length > 0) throw new ArticleExportError(DOCBOOK_CHECKS_FAILED, problems);
  }
  const entries: BundleEntry[] = [
    ...texts.map(({ path, text }) => ({ path: `${slug}/${path}`, bytes: text_bytes(text), kind: 'text' as const })),
    ...loaded.map((picture) => ({ path: `${slug}/${picture.file}`, bytes: picture.record.bytes, kind: 'image' as const })),
  ];
  return { filename: `${slug}-${format}.zip`, mimeType: ZIP, chunks: [zip_bundle(entries, now)], files: entries.map((entry) => entry.path), missingImages: missing };
}
