import type { GuideBlock, GuideDocument, GuideImage } from '../guide_types';
import { DEFAULT_HIGHLIGHT } from '../guide_types';
import { image_size, image_type, type ImageType } from './image_type';
import { bundle_path, type GuideFile } from './read_guide_file';

/** One picture of a bundle that the import uploads under a new asset id. */
export interface ImportUpload {
  readonly path: string;
  readonly assetId: string;
  readonly bytes: Uint8Array;
  readonly type: ImageType;
  readonly width: number;
  readonly height: number;
}

export interface ImportedGuide {
  readonly uploads: readonly ImportUpload[];
  readonly document: GuideDocument;
}

const IMPORTED_TYPES = new Set(['png', 'jpg', 'webp']);

function map_image(image: GuideImage, ids: ReadonlyMap<string, string>): GuideImage {
  const mapped = (id: string | undefined) => (id === undefined ? undefined : (ids.get(id) ?? id));
  const { sourceAssetId, renderedAssetId, ...rest } = image;
  const source = mapped(sourceAssetId);
  const rendered = mapped(renderedAssetId);
  return { ...rest, assetId: mapped(image.assetId) ?? image.assetId, ...(source === undefined ? {} : { sourceAssetId: source }), ...(rendered === undefined ? {} : { renderedAssetId: rendered }) };
}

function flattened(old: GuideImage, upload: ImportUpload): GuideImage {
  return {
    assetId: upload.assetId,
    width: upload.width,
    height: upload.height,
    viewMode: 'full',
    ...(old.alt === undefined ? {} : { alt: old.alt }),
    highlight: { style: 'none', color: old.highlight?.color ?? DEFAULT_HIGHLIGHT.color },
  };
}

/**
 * The pictures of an imported bundle, each under a new asset id, and the document pointing at
 * them: flattened step and figure images replace the block's image; other ids follow `assets`.
 * Ids whose file is missing or no picture stay as they were.
 */
export function import_guide_images(file: GuideFile, new_asset_id: () => string): ImportedGuide {
  const { envelope, folder } = file;
  const uploads = new Map<string, ImportUpload>();
  for (const relative of [...Object.values(envelope.assets), ...Object.values(envelope.blockImages)]) {
    const path = bundle_path(folder, relative);
    const bytes = file.files.get(path);
    if (uploads.has(path) || bytes === undefined) continue;
    const type = image_type(bytes);
    const size = image_size(bytes);
    if (type === null || !IMPORTED_TYPES.has(type.extension) || size === null) continue;
    uploads.set(path, { path, assetId: new_asset_id(), bytes, type, ...size });
  }
  const upload_of = (relative: string | undefined) => (relative === undefined ? undefined : uploads.get(bundle_path(folder, relative)));
  const ids = new Map<string, string>();
  for (const [assetId, relative] of Object.entries(envelope.assets)) {
    const upload = upload_of(relative);
    if (upload !== undefined) ids.set(assetId, upload.assetId);
  }
  const flat = envelope.images === 'flattened';
  const blocks = envelope.document.blocks.map((block): GuideBlock => {
    const own = flat ? upload_of(envelope.blockImages[block.id]) : undefined;
    if (block.kind === 'step' && block.image !== undefined) {
      if (own === undefined) return { ...block, image: map_image(block.image, ids) };
      const { rect: _rect, ...target } = block.target ?? {};
      return { ...block, image: flattened(block.image, own), ...(block.target === undefined ? {} : { target }) };
    }
    if (block.kind === 'image') return { ...block, image: own === undefined ? map_image(block.image, ids) : flattened(block.image, own) };
    if (block.kind === 'video' && block.poster !== undefined) return { ...block, poster: map_image(block.poster, ids) };
    return block;
  });
  const document = envelope.document;
  const cover = document.coverAssetId === undefined ? undefined : (ids.get(document.coverAssetId) ?? document.coverAssetId);
  const logo = document.branding?.logoAssetId;
  return {
    uploads: [...uploads.values()],
    document: {
      ...document,
      blocks,
      ...(cover === undefined ? {} : { coverAssetId: cover }),
      ...(document.branding === undefined || logo === undefined ? {} : { branding: { ...document.branding, logoAssetId: ids.get(logo) ?? logo } }),
    },
  };
}
