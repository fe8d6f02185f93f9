import { rerender_guide_image } from '../../common/guide/guide_image_file';
import type { RenderedPicture } from '../../common/guide/guide_image_services';
import type { GuideDocument, GuideImage } from '../../common/guide/guide_types';
import { store_blur_asset } from '../../common/guide/step_blurs';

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
    upload: async (picture: Blob) => ({ assetId: (await store_blur_asset(document, source, (assetId) => images.write(assetId, picture))).assetId }),
    render: images.render,
  };
  return rerender_guide_image(image, annotations, services, { address_of: () => null, rendered });
}
