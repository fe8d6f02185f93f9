import { inline_markup_html } from '../../guide/inline_markup';
import { escape_html } from '../../guide/export/render_guide';
import type { ArticleBlock, ArticleDocument, Topic } from '../article_types';
import { file_name_slug, two_digits } from '../export_helpers';
import type { LoadedPicture } from './article_images';

const STYLE =
  'body{font:16px/1.6 system-ui,sans-serif;max-width:760px;margin:2rem auto;padding:0 1rem;color:#0f172a}img{max-width:100%;border:1px solid #e2e8f0;border-radius:8px}' +
  '.note{border-left:4px solid #2563eb;background:#eff6ff;padding:.5rem 1rem;border-radius:4px}table{border-collapse:collapse}td,th{border:1px solid #cbd5e1;padding:.25rem .5rem}nav a{margin-right:1rem}';

function page(title: string, body: string, back: boolean): string {
  const nav = back ? '<nav><a href="index.html">Contents</a></nav>' : '';
  return `<!doctype html>\n<html lang="en"><head><meta charset="utf-8"><title>${escape_html(title)}</title><style>${STYLE}</style></head><body>${nav}${body}</body></html>\n`;
}

function figure(pictures: ReadonlyMap<string, LoadedPicture>, blockId: string, caption?: string): string {
  const picture = pictures.get(blockId);
  if (picture === undefined) return '';
  const under = caption === undefined ? '' : `<figcaption>${inline_markup_html(caption)}</figcaption>`;
  return `<figure><img src="${escape_html(picture.file)}" alt="${escape_html(picture.alt)}" width="${picture.record.width}" height="${picture.record.height}">${under}</figure>`;
}

function block_html(block: ArticleBlock, pictures: ReadonlyMap<string, LoadedPicture>): string {
  switch (block.kind) {
    case 'heading':
      return `<h${block.level}>${inline_markup_html(block.text)}</h${block.level}>`;
    case 'paragraph':
      return `<p>${inline_markup_html(block.text)}</p>`;
    case 'list': {
      const tag = block.ordered ? 'ol' : 'ul';
      return `<${tag}>${block.items.map((item) => `<li>${inline_markup_html(item.text)}</li>`).join('')}</${tag}>`;
    }
    case 'step': {
      const extras = [block.note, block.result].filter((text): text is string => text !== undefined && text !== '').map((text) => `<p>${inline_markup_html(text)}</p>`);
      return `<li>${inline_markup_html(block.text)}${extras.join('')}${figure(pictures, block.id)}</li>`;
    }
    case 'admonition':
      return `<div class="note"><strong>${escape_html(block.title ?? block.tone[0]!.toUpperCase() + block.tone.slice(1))}</strong><p>${inline_markup_html(block.text)}</p></div>`;
    case 'table': {
      const head = `<tr>${block.columns.map((c) => `<th>${inline_markup_html(c)}</th>`).join('')}</tr>`;
      const rows = block.rows.map((row) => `<tr>${block.columns.map((_, i) => `<td>${inline_markup_html(row.cells[i] ?? '')}</td>`).join('')}</tr>`);
      return `<table>${block.caption === undefined ? '' : `<caption>${inline_markup_html(block.caption)}</caption>`}${head}${rows.join('')}</table>`;
    }
    case 'figure':
      return figure(pictures, block.id, block.caption);
  }
}

function topic_body(topic: Topic, pictures: ReadonlyMap<string, LoadedPicture>): string {
  const out: string[] = [`<h1>${inline_markup_html(topic.title)}</h1>`];
  if (topic.shortDescription !== '') out.push(`<p>${inline_markup_html(topic.shortDescription)}</p>`);
  let inSteps = false;
  for (const block of topic.blocks) {
    if ((block.kind === 'step') !== inSteps) {
      out.push(inSteps ? '</ol>' : '<ol>');
      inSteps = !inSteps;
    }
    out.push(block_html(block, pictures));
  }
  if (inSteps) out.push('</ol>');
  return out.join('\n');
}

/** The article as pages: a contents page and one page per topic, by file name inside the export's folder. */
export function article_html_pages(document: ArticleDocument, pictures: readonly LoadedPicture[]): { readonly path: string; readonly text: string }[] {
  const byBlock = new Map(pictures.map((picture) => [picture.blockId, picture]));
  const topics = document.topics.map((topic, i) => ({ topic, path: `${two_digits(i + 1)}-${file_name_slug(topic.title, 'topic')}.html` }));
  const contents = `<h1>${inline_markup_html(document.title)}</h1><ol>${topics.map(({ topic, path }) => `<li><a href="${path}">${inline_markup_html(topic.title)}</a></li>`).join('')}</ol>`;
  return [{ path: 'index.html', text: page(document.title, contents, false) }, ...topics.map(({ topic, path }) => ({ path, text: page(topic.title, topic_body(topic, byBlock), true) }))];
}
