import type { ExportImage } from './export_names';
import { image_type, type ImageType } from './image_type';

/** Reads one asset of the guide; null (or a rejection) leaves that image out of the export. */
export type ImageLoader = (assetId: string) => Promise<Blob | null>;

export interface LoadedImage extends ExportImage {
  readonly bytes: Uint8Array;
  readonly type: ImageType;
  /** The image's file in the bundle: "{folder}{name}.{extension}". */
  readonly path: string;
  /** The size when the bytes are not at hand to read it from (a picture the core keeps). */
  readonly size?: { readonly width: number; readonly height: number };
}

const AT_ONCE = 4;
const FALLBACK_TYPE: ImageType = { mime: 'image/png', extension: 'png' };

async function load_one(image: ExportImage, loader: ImageLoader, folder: string): Promise<LoadedImage | null> {
  try {
    const blob = await loader(image.assetId);
    if (blob === null) return null;
    const bytes = new Uint8Array(await blob.arrayBuffer());
    const type = image_type(bytes) ?? FALLBACK_TYPE;
    return { ...image, bytes, type, path: `${folder}${image.name}.${type.extension}` };
  } catch {
    // An image that cannot be read is left out; the rendering shows it as missing.
    return null;
  }
}

/** The images loaded four at a time, in list order, without those that failed. */
export async function load_export_images(list: readonly ExportImage[], loader: ImageLoader, folder: string): Promise<LoadedImage[]> {
  const loaded: (LoadedImage | null)[] = [];
  for (let start = 0; start < list.length; start += AT_ONCE) {
    loaded.push(...(await Promise.all(list.slice(start, start + AT_ONCE).map((image) => load_one(image, loader, folder)))));
  }
  return loaded.filter((image): image is LoadedImage => image !== null);
}

/** The envelope's `assets` map: the first file written for each asset id. */
export function asset_paths(images: readonly LoadedImage[], relativeTo: string): Record<string, string> {
  const assets: Record<string, string> = {};
  for (const image of images) {
    if (!(image.assetId in assets)) assets[image.assetId] = image.path.slice(relativeTo.length);
  }
  return assets;
}
