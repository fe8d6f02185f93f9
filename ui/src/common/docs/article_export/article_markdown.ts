import type { ArticleBlock, ArticleDocument } from '../article_types';
import type { LoadedPicture } from './article_images';

const ALERTS = { note: 'NOTE', tip: 'TIP', important: 'IMPORTANT', warning: 'WARNING', caution: 'CAUTION' } as const;

const cell = (text: string) => text.replaceAll('|', '\\|').replaceAll('\n', ' ');
const indented = (text: string, by: string) => text.split('\n').map((line) => `${by}${line}`).join('\n');

function picture_line(pictures: ReadonlyMap<string, LoadedPicture>, blockId: string): string | null {
  const picture = pictures.get(blockId);
  return picture === undefined ? null : `![${picture.alt.replaceAll(']', '\\]')}](${picture.file})`;
}

function block_markdown(block: ArticleBlock, pictures: ReadonlyMap<string, LoadedPicture>, step: () => number): string {
  switch (block.kind) {
    case 'heading':
      return `${block.level === 2 ? '###' : '####'} ${block.text}`;
    case 'paragraph':
      return block.text;
    case 'list':
      return block.items.map((item, i) => `${block.ordered ? `${i + 1}.` : '-'} ${item.text}`).join('\n');
    case 'step': {
      const lines = [`${step()}. ${block.text}`];
      for (const extra of [block.note, block.result]) if (extra !== undefined && extra !== '') lines.push('', indented(extra, '   '));
      const picture = picture_line(pictures, block.id);
      if (picture !== null) lines.push('', `   ${picture}`);
      return lines.join('\n');
    }
    case 'admonition':
      return [`> [!${ALERTS[block.tone]}]`, ...(block.title === undefined ? [] : [`> **${block.title}**`]), indented(block.text, '> ')].join('\n');
    case 'table': {
      const head = `| ${block.columns.map(cell).join(' | ')} |`;
      const rule = `| ${block.columns.map(() => '---').join(' | ')} |`;
      const rows = block.rows.map((row) => `| ${block.columns.map((_, i) => cell(row.cells[i] ?? '')).join(' | ')} |`);
      return [...(block.caption === undefined ? [] : [`*${block.caption}*`, '']), head, rule, ...rows].join('\n');
    }
    case 'figure':
      return [picture_line(pictures, block.id), block.caption === undefined ? null : `*${block.caption}*`].filter((line) => line !== null).join('\n\n');
  }
}

/** The article as one GitHub-flavoured Markdown page, topics as sections, pictures from its images folder. */
export function article_markdown(document: ArticleDocument, pictures: readonly LoadedPicture[]): string {
  const byBlock = new Map(pictures.map((picture) => [picture.blockId, picture]));
  const parts = [`# ${document.title}`];
  for (const topic of document.topics) {
    let steps = 0;
    parts.push(`## ${topic.title}`);
    if (topic.shortDescription !== '') parts.push(topic.shortDescription);
    for (const block of topic.blocks) {
      const text = block_markdown(block, byBlock, () => (steps += 1));
      if (block.kind !== 'step') steps = 0;
      if (text !== '') parts.push(text);
    }
  }
  return `${parts.join('\n\n')}\n`;
}
