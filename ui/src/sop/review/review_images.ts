import { error_text } from '../../common/error_text';
import { rerender_guide_image } from '../../common/guide/guide_image_file';
import type { RenderedPicture } from '../../common/guide/guide_image_services';
import type { GuideDocument, GuideImage } from '../../common/guide/guide_types';
import { blur_asset_id } from '../../common/guide/step_blurs';

// The draft store's answer when an asset id is in use on disk: an undone blur's file stays until
// the next save removes it, so the next free number is tried instead.
const ALREADY_EXISTS = 'That image already exists';
const MAX_TRIES = 20;

/** The draft's pictures and the screenshot editor's renderer, as the review reaches them. */
export interface ReviewImages {
  read(assetId: string): Promise<Blob>;
  write(assetId: string, picture: Blob): Promise<unknown>;
  render(picture: Blob, annotations: unknown): Promise<RenderedPicture>;
}

/** The step image drawn again from its source with `annotations`, written under a new blur asset id. */
export async function rerender_step_image(document: GuideDocument, image: GuideImage, annotations: unknown, images: ReviewImages): Promise<GuideImage> {
  const source = image.sourceAssetId ?? image.assetId;
  const rendered = await images.render(await images.read(source), annotations);
  return written_rendering(document, image, annotations, rendered, images);
}

/** A rendering made elsewhere (the screenshot editor) stored as the step's new image. */
export function written_rendering(document: GuideDocument, image: GuideImage, annotations: unknown, rendered: RenderedPicture, images: ReviewImages): Promise<GuideImage> {
  const source = image.sourceAssetId ?? image.assetId;
  const services = {
    upload: async (picture: Blob) => {
      const taken = new Set<string>();
      for (;;) {
        const assetId = blur_asset_id(document, source, taken);
        try {
          await images.write(assetId, picture);
          return { assetId };
        } catch (error) {
          if (error_text(error) !== ALREADY_EXISTS || taken.size >= MAX_TRIES) throw error;
          taken.add(assetId);
        }
      }
    },
    render: images.render,
  };
  return rerender_guide_image(image, annotations, services, { address_of: () => null, rendered });
}
