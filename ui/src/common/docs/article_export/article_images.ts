import { inline_markup_plain_text } from '../../guide/inline_markup';
import { is_pending_image, type ArticleBlock, type ArticleDocument, type ArticleImage } from '../article_types';
import { map_bounded, two_digits } from '../export_helpers';
import { image_extension, type ImageMime, type ImageRecord } from '../image_bytes';

/** One picture an export shows: its block, its stored asset, its file name in the bundle and its text. */
export interface ArticlePicture {
  readonly blockId: string;
  readonly assetId: string;
  readonly name: string;
  readonly alt: string;
}

/**
 * A picture the core downloaded and keeps for the export's archive: what the texts need to name
 * it, and its place in the core's batch instead of its bytes.
 */
export interface HeldPicture {
  readonly held: number;
  readonly mimeType: ImageMime;
  readonly width: number;
  readonly height: number;
}

/** A picture's bytes at hand, or one the core holds. */
export type PictureSource = ImageRecord | HeldPicture;

export const is_held = (source: PictureSource): source is HeldPicture => 'held' in source;

export interface LoadedPicture extends ArticlePicture {
  readonly record: PictureSource;
  /** "images/{name}.{extension}" inside the export's folder. */
  readonly file: string;
}

/** Asks for one image by its asset id: a record, or nothing when it cannot be had. */
export type ArticleImageLoader = (assetId: string) => Promise<PictureSource | null | undefined>;

const AT_ONCE = 4;

function shown(image: ArticleImage | undefined): image is Exclude<ArticleImage, { readonly pending: unknown }> {
  return image !== undefined && !is_pending_image(image) && image.assetId !== '';
}

const image_of = (block: ArticleBlock): ArticleImage | undefined => (block.kind === 'figure' ? block.image : block.kind === 'step' ? block.image : undefined);

/** The rendered pictures of the article in reading order; pending screenshots are not pictures yet. */
export function article_pictures(document: ArticleDocument): ArticlePicture[] {
  const pictures: ArticlePicture[] = [];
  for (const topic of document.topics) {
    for (const block of topic.blocks) {
      const image = image_of(block);
      if (!shown(image)) continue;
      const text = block.kind === 'figure' ? (block.caption ?? '') : block.kind === 'step' ? block.text : '';
      pictures.push({ blockId: block.id, assetId: image.assetId, name: `image-${two_digits(pictures.length + 1)}`, alt: image.alt ?? inline_markup_plain_text(text) });
    }
  }
  return pictures;
}

/** The pictures loaded four at a time; a failed or empty load is missing and counted. */
export async function load_pictures(pictures: readonly ArticlePicture[], load: ArticleImageLoader): Promise<{ readonly loaded: LoadedPicture[]; readonly missing: number }> {
  const records = await map_bounded(pictures, AT_ONCE, async (picture) => {
    try {
      return (await load(picture.assetId)) ?? null;
    } catch {
      // A picture that cannot be fetched is left out and counted as missing.
      return null;
    }
  });
  const loaded = pictures.flatMap((picture, index) => {
    const record = records[index];
    const usable = record !== null && record !== undefined && (is_held(record) || record.bytes.length > 0);
    return usable ? [{ ...picture, record, file: `images/${picture.name}.${image_extension(record.mimeType)}` }] : [];
  });
  return { loaded, missing: pictures.length - loaded.length };
}
