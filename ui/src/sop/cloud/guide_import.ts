import { import_guide_images } from '../../common/guide/export/import_images';
import type { GuideFile } from '../../common/guide/export/read_guide_file';
import { drop_images_outside } from '../../common/guide/drop_images';
import type { GuideDocument } from '../../common/guide/guide_types';

/** The sentence after an import: made or replaced, and how many images the file did not hold. */
export function import_report(replaced: boolean, dropped: number): string {
  const done = replaced ? 'Draft updated.' : 'Guide imported.';
  if (dropped === 0) return done;
  return `${done} ${dropped} image${dropped === 1 ? ' was' : 's were'} not in the file.`;
}

export interface ImportedDraft {
  readonly document: GuideDocument;
  readonly dropped: number;
  /** Asset id → address of the pictures uploaded, where the store gave one. */
  readonly uploaded: ReadonlyMap<string, string>;
}

/**
 * A read guide file as the cloud guide's new draft: each picture of the bundle uploaded one after
 * another, the document's images pointing at the uploads, and the images the file did not hold
 * left out (and counted).
 */
export async function import_into_guide(file: GuideFile, upload: (picture: Blob, size: { readonly width: number; readonly height: number }) => Promise<{ readonly assetId: string; readonly url?: string }>): Promise<ImportedDraft> {
  // The bundle's pictures in the order the import names them, each uploaded to learn its id.
  const planned = import_guide_images(file, () => '').uploads;
  const ids: string[] = [];
  const uploaded = new Map<string, string>();
  for (const picture of planned) {
    const image = await upload(new Blob([picture.bytes as Uint8Array<ArrayBuffer>], { type: picture.type.mime }), { width: picture.width, height: picture.height });
    ids.push(image.assetId);
    if (image.url !== undefined) uploaded.set(image.assetId, image.url);
  }
  let next = 0;
  const imported = import_guide_images(file, () => ids[next++] ?? '');
  const { document, dropped } = drop_images_outside(imported.document, new Set(ids));
  return { document, dropped, uploaded };
}
