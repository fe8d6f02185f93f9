// Documents written from the recording on Vantorix: their kinds, and a document as the panel reads it.
import { finite_number, read_records, text } from '../../common/record_values';
import { openable_link } from '../../common/openable_link';

export const DOCUMENT_KINDS = [
  { kind: 'sop', label: 'SOP' },
  { kind: 'tutorial', label: 'Tutorial' },
  { kind: 'recap', label: 'Recap' },
  { kind: 'release_notes', label: 'Release notes' },
  { kind: 'email', label: 'Email' },
] as const;
export type DocumentKind = (typeof DOCUMENT_KINDS)[number]['kind'];

export const TRANSCRIPT_REQUIRED = 'A transcript is required. Recording and publishing continue to work without AI.';

/** A screenshot of the document, at a time of the edited video. */
export interface DocumentShot {
  readonly timestampMs: number;
  readonly caption: string;
  readonly imageUrl: string | null;
}

export interface EnhanceDocument {
  readonly id: string;
  readonly kind: string;
  readonly title: string;
  readonly markdown: string;
  readonly usedAi: boolean;
  readonly screenshots: readonly DocumentShot[];
}

const kind_label = (kind: string) => DOCUMENT_KINDS.find((one) => one.kind === kind)?.label ?? 'Document';

/** A document record, or null when it has no id. */
export function read_document(value: unknown): EnhanceDocument | null {
  const [document] = read_documents([value]);
  return document ?? null;
}

export function read_documents(value: unknown): readonly EnhanceDocument[] {
  return read_records(value, (record) => {
    const id = text(record._id) ?? text(record.documentId) ?? text(record.id);
    if (id === null || id === '') return null;
    const kind = text(record.kind) ?? '';
    return {
      id,
      kind,
      title: text(record.title)?.trim() || kind_label(kind),
      markdown: text(record.markdown) ?? text(record.content) ?? '',
      usedAi: record.usedAi === true,
      screenshots: read_records(record.screenshots, (shot) => {
        const timestampMs = finite_number(shot.timestampMs);
        return timestampMs === null ? null : { timestampMs: Math.max(0, timestampMs), caption: text(shot.caption) ?? '', imageUrl: openable_link(text(shot.imageUrl) ?? text(shot.url)) };
      }),
    };
  });
}

/** A screenshot's label: its time as minutes:seconds, then its caption. */
export function shot_label(shot: DocumentShot): string {
  const seconds = Math.floor(shot.timestampMs / 1000);
  const time = `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
  return shot.caption === '' ? time : `${time} · ${shot.caption}`;
}

/** One block of a document's Markdown as the dialog shows it. */
export type MarkdownBlock = { readonly kind: 'heading'; readonly level: 1 | 2 | 3; readonly text: string } | { readonly kind: 'item'; readonly marker: string; readonly text: string } | { readonly kind: 'paragraph'; readonly text: string };

/** The headings, list items and paragraphs of a document's Markdown; inline marks stay as written. */
export function markdown_blocks(markdown: string): MarkdownBlock[] {
  const blocks: MarkdownBlock[] = [];
  // A line continues the paragraph above it unless a blank line or another block came between.
  let continues = false;
  for (const line of markdown.split(/\r?\n/)) {
    const heading = /^(#{1,3})\s+(.*)$/.exec(line);
    const item = /^\s*([-*]|\d+[.)])\s+(.*)$/.exec(line);
    const last = blocks.at(-1);
    if (heading !== null) blocks.push({ kind: 'heading', level: heading[1]!.length as 1 | 2 | 3, text: heading[2]!.trim() });
    else if (item !== null) blocks.push({ kind: 'item', marker: /\d/.test(item[1]!) ? item[1]! : '•', text: item[2]!.trim() });
    else if (line.trim() !== '' && continues && last?.kind === 'paragraph') blocks[blocks.length - 1] = { kind: 'paragraph', text: `${last.text} ${line.trim()}` };
    else if (line.trim() !== '') blocks.push({ kind: 'paragraph', text: line.trim() });
    continues = heading === null && item === null && line.trim() !== '';
  }
  return blocks;
}

export const generated_text = (document: EnhanceDocument) => (document.usedAi ? 'Visual AI document generated' : 'Visual transcript document generated');
