import type { ArticleEntry } from '../../common/docs/article_export/article_entry';
import { article_pictures, is_held, type HeldPicture } from '../../common/docs/article_export/article_images';
import { ArticleExportError, type ArticleExport, type ArticleExportFormat, build_article_export } from '../../common/docs/article_export/build_article_export';
import type { ArticleDocument } from '../../common/docs/article_types';
import type { DocsHost } from '../hosts/cloud_hosts';
import type { DocExportEntry, WrittenExport } from '../hosts/doc_export_records';

const NOT_DOWNLOADED = 'A picture of the export was not downloaded.';

function plan_entry(entry: ArticleEntry): DocExportEntry {
  if ('text' in entry) return { path: entry.path, text: entry.text };
  // Every picture of this export is one the core downloaded: its bytes never came here.
  if (!is_held(entry.picture)) throw new Error(NOT_DOWNLOADED);
  return { path: entry.path, image: entry.picture.held };
}

/**
 * Exports the article to the library's doc-exports folder: the core downloads its pictures (four
 * at a time, within the export's budget) and keeps them, the texts are written here naming each by
 * its type and size, and the core writes the archive of both. A picture without an address, or
 * that the core could not download, is missing. A DocBook file that fails its checks is refused
 * with the message and its first five problems before anything is written.
 */
export async function write_article_export(
  docs: Pick<DocsHost, 'fetchImages' | 'releaseImages' | 'writeExport'>,
  format: ArticleExportFormat,
  document: ArticleDocument,
  urls: Readonly<Record<string, unknown>>,
): Promise<{ readonly built: ArticleExport; readonly written: WrittenExport }> {
  const addresses = [...new Set(article_pictures(document).flatMap(({ assetId }) => (typeof urls[assetId] === 'string' ? [urls[assetId]] : [])))];
  const batch = addresses.length === 0 ? null : await docs.fetchImages(addresses);
  const held = new Map<string, HeldPicture>();
  addresses.forEach((address, place) => {
    const image = batch?.images[place];
    if (image) held.set(address, { held: place, mimeType: image.mimeType, width: image.width, height: image.height });
  });
  let built: ArticleExport;
  let entries: DocExportEntry[];
  try {
    built = await build_article_export(format, { document, loadImage: async (assetId) => held.get(String(urls[assetId])) ?? null });
    entries = built.entries.map(plan_entry);
  } catch (error) {
    // The core would keep the pictures of an export that goes no further until they expire.
    if (batch !== null) void docs.releaseImages(batch.batchId).catch(() => undefined);
    if (error instanceof ArticleExportError) throw new Error(`${error.message} ${error.problems.slice(0, 5).join(' ')}`);
    throw error;
  }
  const filename = built.filename.replace(/[^A-Za-z0-9._-]/g, '-');
  // From here the core takes the batch whatever the outcome.
  const written = await docs.writeExport(filename, batch?.batchId ?? null, entries);
  return { built: { ...built, filename }, written };
}
