import type { ArticleDocument } from '../article_types';
import { file_name_slug } from '../export_helpers';
import { type ArticleImageLoader, article_pictures, load_pictures } from './article_images';
import { article_docbook, docbook_problems } from './article_docbook';
import { article_html_pages } from './article_html';
import { article_markdown } from './article_markdown';
import type { ArticleEntry } from './article_entry';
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
  /** The archive's files in their order (a Word file is an archive too), for whoever writes it. */
  readonly entries: readonly ArticleEntry[];
  /** The files written, by their path in the zip (the one Word file for docx). */
  readonly files: readonly string[];
  readonly missingImages: number;
}

export interface ArticleExportInput {
  readonly document: ArticleDocument;
  readonly loadImage: ArticleImageLoader;
}

const ZIP = 'application/zip';
const WORD = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';

/**
 * The article as Word, or as a zip of DocBook 5, GitHub-flavoured Markdown or pages of HTML whose
 * entries sit in a folder named after its slug; pictures are asked for four at a time, and those
 * that cannot be had are counted as missing. The archive is given as its files: the core writes it.
 */
export async function build_article_export(format: ArticleExportFormat, input: ArticleExportInput): Promise<ArticleExport> {
  const { document } = input;
  const slug = file_name_slug(document.title, 'article');
  const { loaded, missing } = await load_pictures(article_pictures(document), input.loadImage);
  if (format === 'docx') {
    return { filename: `${slug}.docx`, mimeType: WORD, entries: article_word_entries(document, loaded), files: [`${slug}.docx`], missingImages: missing };
  }
  const texts: { readonly path: string; readonly text: string }[] =
    format === 'markdown' ? [{ path: 'README.md', text: article_markdown(document, loaded) }] : format === 'html' ? article_html_pages(document, loaded) : [{ path: `${slug}.xml`, text: article_docbook(document, loaded) }];
  if (format === 'docbook') {
    const problems = docbook_problems(texts[0]?.text ?? '', new Set(loaded.map((picture) => picture.file)));
    if (problems.length > 0) throw new ArticleExportError(DOCBOOK_CHECKS_FAILED, problems);
  }
  const entries: ArticleEntry[] = [
    ...texts.map(({ path, text }) => ({ path: `${slug}/${path}`, text })),
    ...loaded.map((picture) => ({ path: `${slug}/${picture.file}`, picture: picture.record })),
  ];
  return { filename: `${slug}-${format}.zip`, mimeType: ZIP, entries, files: entries.map((entry) => entry.path), missingImages: missing };
}
