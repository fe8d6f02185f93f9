import { callout_heading } from '../guide_callout';
import { guide_step_numbers } from '../guide_numbering';
import type { GuideDocument } from '../guide_types';
import { inline_markup_html, inline_markup_plain_text } from '../inline_markup';
import type { ExportImage } from './export_names';

/** Where a rendering finds each image of the list by block key; a missing one is drawn as missing. */
export type ImageSource = (key: string) => string | null;

const MISSING_IMAGE = 'Image not included';

export const escape_html = (text: string) => text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;').replaceAll('"', '&quot;');
const markdown_alt = (text: string) => text.replace(/[[\]\\]/g, '\\$&');

/** The guide in Markdown: title, summary, then every block in order, images by relative path. */
export function guide_markdown(document: GuideDocument, images: readonly ExportImage[], source: ImageSource): string {
  const numbers = guide_step_numbers(document);
  const alts = new Map(images.map((image) => [image.key, image.alt]));
  const picture = (key: string) => {
    const address = source(key);
    if (alts.get(key) === undefined) return [];
    return [address === null ? `*${MISSING_IMAGE}*` : `![${markdown_alt(alts.get(key) ?? '')}](${address})`, ''];
  };
  const lines = [`# ${inline_markup_plain_text(document.title)}`, ''];
  if (document.summary.trim() !== '') lines.push(document.summary.trim(), '');
  for (const block of document.blocks) {
    switch (block.kind) {
      case 'step':
        lines.push(`${numbers.get(block.id) ?? 0}. ${block.text}`, '');
        if (block.description !== undefined) lines.push(block.description, '');
        lines.push(...picture(block.id));
        break;
      case 'header':
        lines.push(`${block.level === 1 ? '##' : '###'} ${block.text}`, '');
        break;
      case 'text':
        lines.push(block.text, '');
        break;
      case 'callout':
        lines.push(`> **${callout_heading(block)}:** ${block.text}`, '');
        break;
      case 'image':
        lines.push(...picture(block.id));
        if (block.caption !== undefined) lines.push(`*${block.caption}*`, '');
        break;
      case 'video':
        if (block.video.shareUrl !== undefined) lines.push(`[${block.caption ?? 'Watch the video'}](${block.video.shareUrl})`, '');
        break;
    }
  }
  return `${lines.join('\n').trimEnd()}\n`;
}

const STYLE =
  'body{font:16px/1.55 system-ui,sans-serif;color:#1d2433;max-width:820px;margin:40px auto;padding:0 20px}' +
  'h1{font-size:28px}ol{padding:0;list-style:none}li.step{margin:0 0 28px}.n{display:inline-flex;width:28px;height:28px;border-radius:50%;' +
  'background:#2f6bff;color:#fff;align-items:center;justify-content:center;font-weight:600;margin-right:10px}' +
  'img{max-width:100%;border:1px solid #dde2ea;border-radius:10px;margin-top:12px}.missing{color:#8a93a6;font-style:italic}' +
  '.callout{border-left:4px solid #2f6bff;background:#f4f7ff;padding:10px 14px;border-radius:6px}';

/** The look of the page: inline for a page on its own, or files of a small site. */
export interface PageAssets {
  readonly stylesheet?: string;
  readonly script?: string;
  /** Rules after the page's own (the print layout). */
  readonly extraStyle?: string;
}

/** The stylesheet the pages of an export share. */
export const GUIDE_STYLE = STYLE;

/** The guide as one HTML page; `source` gives each image's address (a data address for a self-contained page). */
export function guide_html(document: GuideDocument, images: readonly ExportImage[], source: ImageSource, assets: PageAssets = {}): string {
  const numbers = guide_step_numbers(document);
  const alts = new Map(images.map((image) => [image.key, image.alt]));
  const picture = (key: string) => {
    if (alts.get(key) === undefined) return '';
    const address = source(key);
    return address === null ? `<p class="missing">${MISSING_IMAGE}</p>` : `<img src="${escape_html(address)}" alt="${escape_html(alts.get(key) ?? '')}">`;
  };
  const body: string[] = [];
  for (const block of document.blocks) {
    switch (block.kind) {
      case 'step':
        body.push(
          `<li class="step"><p><span class="n">${numbers.get(block.id) ?? 0}</span>${inline_markup_html(block.text)}</p>` +
            (block.description === undefined ? '' : `<p>${escape_html(block.description)}</p>`) +
            `${picture(block.id)}</li>`,
        );
        break;
      case 'header':
        body.push(`<h${block.level + 1}>${inline_markup_html(block.text)}</h${block.level + 1}>`);
        break;
      case 'text':
        body.push(`<p>${inline_markup_html(block.text)}</p>`);
        break;
      case 'callout':
        body.push(`<div class="callout"><strong>${escape_html(callout_heading(block))}</strong> ${inline_markup_html(block.text)}</div>`);
        break;
      case 'image':
        body.push(`<figure>${picture(block.id)}${block.caption === undefined ? '' : `<figcaption>${inline_markup_html(block.caption)}</figcaption>`}</figure>`);
        break;
      case 'video':
        break;
    }
  }
  const logo = alts.has('logo') ? picture('logo') : '';
  const title = escape_html(inline_markup_plain_text(document.title));
  return (
    `<!doctype html>\n<html lang="${escape_html(document.language ?? 'en')}"><head><meta charset="utf-8"><title>${title}</title>` +
    `<meta name="viewport" content="width=device-width,initial-scale=1">` +
    (assets.stylesheet === undefined ? `<style>${STYLE}</style>` : `<link rel="stylesheet" href="${escape_html(assets.stylesheet)}">`) +
    (assets.extraStyle === undefined ? '' : `<style>${assets.extraStyle}</style>`) +
    (assets.script === undefined ? '' : `<script defer src="${escape_html(assets.script)}"></script>`) +
    '</head><body>' +
    `${logo}<h1>${title}</h1>${document.summary.trim() === '' ? '' : `<p>${escape_html(document.summary)}</p>`}<ol>${body.join('')}</ol></body></html>\n`
  );
}
