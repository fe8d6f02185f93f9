import { inline_markup_plain_text } from '../../guide/inline_markup';
import { escape_html } from '../../guide/export/render_guide';
import type { ArticleBlock, ArticleDocument } from '../article_types';
import type { LoadedPicture } from './article_images';

const NS = 'http://docbook.org/ns/docbook';
const NCNAME = /^[A-Za-z_][A-Za-z0-9._-]*$/;

const text = (markup: string) => escape_html(inline_markup_plain_text(markup)).replaceAll("'", '&apos;');
const para = (markup: string) => `<para>${text(markup)}</para>`;

function media(picture: LoadedPicture | undefined): string {
  if (picture === undefined) return '';
  return `<mediaobject><imageobject><imagedata fileref="${escape_html(picture.file)}" contentwidth="${picture.record.width}px"/></imageobject><textobject><phrase>${text(picture.alt)}</phrase></textobject></mediaobject>`;
}

function block_docbook(block: ArticleBlock, pictures: ReadonlyMap<string, LoadedPicture>): string {
  switch (block.kind) {
    case 'heading':
      return `<bridgehead renderas="sect${block.level}">${text(block.text)}</bridgehead>`;
    case 'paragraph':
      return para(block.text);
    case 'list': {
      const tag = block.ordered ? 'orderedlist' : 'itemizedlist';
      return `<${tag}>${block.items.map((item) => `<listitem>${para(item.text)}</listitem>`).join('')}</${tag}>`;
    }
    case 'step': {
      const extras = [block.note, block.result].filter((t): t is string => t !== undefined && t !== '').map(para).join('');
      return `<step xml:id="${block.id}">${para(block.text)}${extras}${media(pictures.get(block.id))}</step>`;
    }
    case 'admonition':
      return `<${block.tone}>${block.title === undefined ? '' : `<title>${text(block.title)}</title>`}${para(block.text)}</${block.tone}>`;
    case 'table': {
      const columns = Math.max(1, block.columns.length);
      const row = (cells: readonly string[]) => `<row>${Array.from({ length: columns }, (_, i) => `<entry>${text(cells[i] ?? '')}</entry>`).join('')}</row>`;
      const body = `<tgroup cols="${columns}"><thead>${row(block.columns)}</thead><tbody>${block.rows.map((r) => row(r.cells)).join('')}</tbody></tgroup>`;
      return block.caption === undefined ? `<informaltable>${body}</informaltable>` : `<table><title>${text(block.caption)}</title>${body}</table>`;
    }
    case 'figure': {
      const picture = pictures.get(block.id);
      if (picture === undefined) return '';
      return block.caption === undefined ? `<informalfigure>${media(picture)}</informalfigure>` : `<figure xml:id="${block.id}"><title>${text(block.caption)}</title>${media(picture)}</figure>`;
    }
  }
}

/** Steps that follow one another make one procedure; every other block stands alone. */
function section_body(blocks: readonly ArticleBlock[], pictures: ReadonlyMap<string, LoadedPicture>): string {
  const out: string[] = [];
  let steps: string[] = [];
  const flush = () => {
    if (steps.length > 0) out.push(`<procedure>${steps.join('')}</procedure>`);
    steps = [];
  };
  for (const block of blocks) {
    if (block.kind === 'step') steps.push(block_docbook(block, pictures));
    else {
      flush();
      out.push(block_docbook(block, pictures));
    }
  }
  flush();
  return out.join('\n');
}

/** The article as one DocBook 5 file, a section per topic. */
export function article_docbook(document: ArticleDocument, pictures: readonly LoadedPicture[]): string {
  const byBlock = new Map(pictures.map((picture) => [picture.blockId, picture]));
  const sections = document.topics.map(
    (topic) =>
      `<section xml:id="${topic.id}"><title>${text(topic.title)}</title>${topic.shortDescription === '' ? '' : `<abstract>${para(topic.shortDescription)}</abstract>`}\n${section_body(topic.blocks, byBlock) || '<para/>'}</section>`,
  );
  return `<?xml version="1.0" encoding="UTF-8"?>\n<article xmlns="${NS}" version="5.0" xml:lang="${escape_html(document.language ?? 'en')}"><info><title>${text(document.title)}</title></info>\n${sections.join('\n')}\n</article>\n`;
}

/** What keeps a DocBook file from importing: an empty title, a bad or repeated id, a picture the bundle lacks. */
export function docbook_problems(xml: string, files: ReadonlySet<string>): string[] {
  const problems: string[] = [];
  if (/<info><title><\/title>/.test(xml)) problems.push('The article has no title.');
  const ids = [...xml.matchAll(/xml:id="([^"]*)"/g)].map((match) => match[1] ?? '');
  const seen = new Set<string>();
  for (const id of ids) {
    if (!NCNAME.test(id)) problems.push(`The id "${id}" is not a valid XML id.`);
    else if (seen.has(id)) problems.push(`The id "${id}" is used twice.`);
    seen.add(id);
  }
  for (const match of xml.matchAll(/fileref="([^"]*)"/g)) {
    if (!files.has(match[1] ?? '')) problems.push(`The image ${match[1]} is not in the export.`);
  }
  return problems;
}
