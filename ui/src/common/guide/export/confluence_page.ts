import { guide_step_numbers } from '../guide_numbering';
import type { GuideDocument } from '../guide_types';
import { inline_markup_html, inline_markup_plain_text } from '../inline_markup';
import type { ExportImage } from './export_names';
import { escape_html } from './render_guide';

// Attached images are shown at this size; the page's own width is 760 pixels.
const WIDTH = 760;
const HEIGHT = 475;

/** The guide in Confluence's storage format, its images as attachments named "{name}.png". */
export function confluence_page(document: GuideDocument, images: readonly ExportImage[]): string {
  const numbers = guide_step_numbers(document);
  const named = new Map(images.map((image) => [image.key, image]));
  const picture = (key: string) => {
    const image = named.get(key);
    if (image === undefined) return '';
    return `<ac:image ac:width="${WIDTH}" ac:height="${HEIGHT}" ac:alt="${escape_html(image.alt)}"><ri:attachment ri:filename="${escape_html(image.name)}.png" /></ac:image>`;
  };
  const parts = [`<h1>${escape_html(inline_markup_plain_text(document.title))}</h1>`];
  if (document.summary.trim() !== '') parts.push(`<p>${escape_html(document.summary.trim())}</p>`);
  for (const block of document.blocks) {
    if (block.kind === 'step') {
      parts.push(`<h3>${numbers.get(block.id) ?? 0}. ${inline_markup_html(block.text)}</h3>`);
      if (block.description !== undefined) parts.push(`<p>${escape_html(block.description)}</p>`);
      parts.push(picture(block.id));
    } else if (block.kind === 'header') parts.push(`<h2>${inline_markup_html(block.text)}</h2>`);
    else if (block.kind === 'text') parts.push(`<p>${inline_markup_html(block.text)}</p>`);
    else if (block.kind === 'callout') {
      parts.push(`<ac:structured-macro ac:name="info"><ac:rich-text-body><p>${inline_markup_html(block.text)}</p></ac:rich-text-body></ac:structured-macro>`);
    } else if (block.kind === 'image') parts.push(picture(block.id));
  }
  return `${parts.filter((part) => part !== '').join('\n')}\n`;
}
