import type { ImageMime } from '../../common/docs/image_bytes';

/** A picture the core downloaded for an export: what the export's texts need to name it. */
export interface ExportImage {
  readonly mimeType: ImageMime;
  readonly width: number;
  readonly height: number;
  readonly sizeBytes: number;
}

/** The pictures of one export as the core keeps them; null where a picture could not be had. */
export interface ExportImageBatch {
  readonly batchId: string;
  readonly images: readonly (ExportImage | null)[];
}

/** One file of the archive the core writes: a text, or a picture of the batch by its place there. */
export type DocExportEntry = { readonly path: string; readonly text: string } | { readonly path: string; readonly image: number };

export interface WrittenExport {
  readonly path: string;
  readonly bytes: number;
}

const UNREADABLE = 'Vantorix could not read the export';
const MIMES: readonly ImageMime[] = ['image/png', 'image/jpeg', 'image/webp', 'image/gif'];

const is_count = (value: unknown): value is number => typeof value === 'number' && Number.isInteger(value) && value >= 0;

function read_image(value: unknown): ExportImage | null {
  if (typeof value !== 'object' || value === null) return null;
  const { mimeType, width, height, sizeBytes } = value as Record<string, unknown>;
  const mime = MIMES.find((known) => known === mimeType);
  if (mime === undefined || !is_count(width) || !is_count(height) || !is_count(sizeBytes)) throw new Error(UNREADABLE);
  return { mimeType: mime, width, height, sizeBytes };
}

/** The reply of `doc_export_images`, checked at the edge. */
export function read_export_images(reply: unknown): ExportImageBatch {
  const { batchId, images } = (typeof reply === 'object' && reply !== null ? reply : {}) as Record<string, unknown>;
  if (typeof batchId !== 'string' || !Array.isArray(images)) throw new Error(UNREADABLE);
  return { batchId, images: images.map(read_image) };
}

/** The reply of `write_doc_export`, checked at the edge. */
export function read_written_export(reply: unknown): WrittenExport {
  const { path, bytes } = (typeof reply === 'object' && reply !== null ? reply : {}) as Record<string, unknown>;
  if (typeof path !== 'string' || !is_count(bytes)) throw new Error(UNREADABLE);
  return { path, bytes };
}
