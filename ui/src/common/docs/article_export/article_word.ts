import type { LoadedImage } from '../../guide/export/export_images';
import { word_document_entries } from '../../guide/export/word_document';
import type { BundleEntry } from '../../guide/export/guide_zip';
import type { GuideBlock } from '../../guide/guide_types';
import { new_guide_document } from '../../guide/normalize_sop_document';
import { inline_markup_plain_text } from '../../guide/inline_markup';
import type { ArticleBlock, ArticleDocument } from '../article_types';
import { image_extension } from '../image_bytes';
import type { LoadedPicture } from './article_images';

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

/** The files of the article's Word document, its pictures under their blocks. */
export function article_word_entries(document: ArticleDocument, pictures: readonly LoadedPicture[]): BundleEntry[] {
  const byBlock = new Map(pictures.map((picture) => [picture.blockId, picture]));
  const blocks: GuideBlock[] = [];
  const images: LoadedImage[] = [];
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
      images.push({ key, role: 'figure', assetId: picture.assetId, name: picture.name, alt: inline_markup_plain_text(picture.alt), bytes: picture.record.bytes, type: { mime: picture.record.mimeType, extension }, path: picture.file });
    }
  }
  return word_document_entries(new_guide_document({ title: document.title, blocks }), images);
}
