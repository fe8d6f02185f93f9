import { annotation_space_mapping } from './annotation_space';
import { measure_picture, type GuideImageServices, type RenderedPicture } from './guide_image_services';
import type { GuideImage, RedactionSuggestion, ViewMode } from './guide_types';

export const CHOOSE_IMAGE_TYPE = 'Choose a PNG, JPEG, or WebP image.';
export const IMAGE_TOO_LARGE = 'Images can be up to 25 MB.';
export const IMAGE_NOT_OPENED = 'That image could not be opened';
export const ORIGINAL_NOT_AVAILABLE = 'The original image is not available.';
export const ORIGINAL_NOT_FETCHED = 'The image could not be loaded for editing (check R2 CORS).';
export const ORIGINAL_REFUSED = 'The image could not be loaded for editing.';

const MAX_IMAGE_BYTES = 26_214_400;
const IMAGE_TYPES = ['image/png', 'image/jpeg', 'image/webp'];

/** An image file the user adds to a guide, checked, measured and uploaded; rejects with the user's sentence. */
export async function check_guide_image_file(file: Blob, services: GuideImageServices, viewMode: ViewMode = 'full'): Promise<GuideImage> {
  const type = (file.type.split(';')[0] ?? '').trim().toLowerCase();
  if (!IMAGE_TYPES.includes(type)) throw new Error(CHOOSE_IMAGE_TYPE);
  if (file.size > MAX_IMAGE_BYTES) throw new Error(IMAGE_TOO_LARGE);
  const size = await measure_picture(file);
  if (size === null) throw new Error(IMAGE_NOT_OPENED);
  const { assetId } = await services.upload(file, size.width, size.height);
  return { assetId, width: size.width, height: size.height, viewMode };
}

export interface RerenderOptions {
  /** Where the original can be fetched from; null when unknown. */
  readonly address_of: (assetId: string) => string | null;
  /** The rendering when the caller has made it already. */
  readonly rendered?: RenderedPicture;
  readonly fetch?: typeof fetch;
}

async function fetch_original(address: string | null, fetcher: typeof fetch): Promise<Blob> {
  if (address === null) throw new Error(ORIGINAL_NOT_AVAILABLE);
  let response: Response;
  try {
    response = await fetcher(address);
  } catch {
    throw new Error(ORIGINAL_NOT_FETCHED);
  }
  if (!response.ok) throw new Error(ORIGINAL_REFUSED);
  return response.blob();
}

/**
 * The image re-rendered from its original with an edited annotation document: uploaded under a
 * new asset, with its click, custom view and blur suggestions carried into the new rendering.
 */
export async function rerender_guide_image(image: GuideImage, document: unknown, services: GuideImageServices, options: RerenderOptions): Promise<GuideImage> {
  const source = image.sourceAssetId ?? image.assetId;
  const rendered =
    options.rendered ?? (await services.render(await fetch_original(options.address_of(source), options.fetch ?? fetch), document));
  const { assetId } = await services.upload(rendered.blob, rendered.width, rendered.height);
  const original = document as { width?: number; height?: number };
  const mapping = annotation_space_mapping(image.annotations ?? null, document, original.width ?? image.width, original.height ?? image.height);
  const click = image.click === undefined ? null : mapping.point(image.click);
  const view = image.view === undefined ? null : mapping.rect(image.view);
  const keepsView = view !== null && view.width > 1 && view.height > 1;
  const suggestions = (image.suggestedRedactions ?? [])
    .map((s): RedactionSuggestion | null => {
      const rect = mapping.rect(s.rect);
      return rect === null ? null : { ...s, rect };
    })
    .filter((s): s is RedactionSuggestion => s !== null);
  const { click: _c, view: _v, suggestedRedactions: _s, ...rest } = image;
  return {
    ...rest,
    assetId,
    sourceAssetId: source,
    width: rendered.width,
    height: rendered.height,
    annotations: document,
    viewMode: image.viewMode === 'custom' && !keepsView ? 'auto' : image.viewMode,
    ...(click === null ? {} : { click }),
    ...(keepsView ? { view } : {}),
    ...(suggestions.length === 0 ? {} : { suggestedRedactions: suggestions }),
  };
}
