import type { LoadedImage } from '../../guide/export/export_images';
import { word_document_entries } from '../../guide/export/word_document';
import type { BundleEntry } from '../../guide/export/guide_zip';
import type { GuideBlock } from '../../guide/guide_types';
import { new_guide_document } from '../../guide/normalize_sop_document';
import { inline_markup_plain_text } from '../../guide/inline_markup';
import type { ArticleBlock, ArticleDocument } from '../article_types';
import { image_extension } from '../image_bytes';
import { is_held, type LoadedPicture } from './article_images';
import type { ArticleEntry } from './article_entry';

const TONES = { note: 'note', tip: 'tip', important: 'warning', warning: 'warning', caution: 'danger' } as const;

// The article's blocks in the guide model, whose Word writer the article shares: topics and
// headings become headers, steps steps, the rest text, callouts and figures.
function guide_blocks(block: ArticleBlock): GuideBlock[] {
  switch (block.kind) {
    case 'heading':
      return [{ id: block.id, kind: 'header', level: 2, text: block.text }];
    case 'paragraph':
      return [{ id: block.id, kind: 'text', text: block.text }];
    case 'list':
      return [{ id: block.id, kind: 'text', text: block.items.map((item, i) => `${block.ordered ? `${i + 1}.` : '•'} ${item.text}`).join('\n') }];
    case 'step':
      return [{ id: block.id, kind: 'step', text: block.text, ...([block.note, block.result].some((t) => t) ? { description: [block.note, block.result].filter(Boolean).join('\n') } : {}) }];
    case 'admonition':
      return [{ id: block.id, kind: 'callout', tone: TONES[block.tone], text: block.text, ...(block.title === undefined ? {} : { title: block.title }) }];
    case 'table':
      return [{ id: block.id, kind: 'text', text: [block.columns.join(' | '), ...block.rows.map((row) => row.cells.join(' | '))].join('\n') }];
    case 'figure':
      return [];
  }
}

const decoder = new TextDecoder();

// The Word writer hands each picture's byte array on unchanged, so the array tells which picture
// an entry is; a picture the core holds gets an empty array of its own for it.
function picture_entries(entries: readonly BundleEntry[], pictures: ReadonlyMap<Uint8Array, LoadedPicture>): ArticleEntry[] {
  return entries.map((entry) => {
    const picture = entry.kind === 'image' ? pictures.get(entry.bytes) : undefined;
    return picture === undefined ? { path: entry.path, text: decoder.decode(entry.bytes) } : { path: entry.path, picture: picture.record };
  });
}

/** The files of the article's Word document, its pictures under their blocks. */
export function article_word_entries(document: ArticleDocument, pictures: readonly LoadedPicture[]): ArticleEntry[] {
  const byBlock = new Map(pictures.map((picture) => [picture.blockId, picture]));
  const blocks: GuideBlock[] = [];
  const images: LoadedImage[] = [];
  const byBytes = new Map<Uint8Array, LoadedPicture>();
  for (const topic of document.topics) {
    blocks.push({ id: topic.id, kind: 'header', level: 1, text: topic.title });
    if (topic.shortDescription !== '') blocks.push({ id: `${topic.id}-about`, kind: 'text', text: topic.shortDescription });
    for (const block of topic.blocks) {
      blocks.push(...guide_blocks(block));
      const picture = byBlock.get(block.id);
      if (picture === undefined) continue;
      const key = block.kind === 'figure' ? block.id : `${block.id}-picture`;
      blocks.push({ id: key, kind: 'image', image: { assetId: picture.assetId, width: picture.record.width, height: picture.record.height, viewMode: 'full' } });
      const extension = image_extension(picture.record.mimeType);
      const bytes = is_held(picture.record) ? new Uint8Array(0) : picture.record.bytes;
      byBytes.set(bytes, picture);
      const size = { width: picture.record.width, height: picture.record.height };
      images.push({ key, role: 'figure', assetId: picture.assetId, name: picture.name, alt: inline_markup_plain_text(picture.alt), bytes, size, type: { mime: picture.record.mimeType, extension }, path: picture.file });
    }
  }
  return picture_entries(word_document_entries(new_guide_document({ title: document.title, blocks }), images), byBytes);
}
