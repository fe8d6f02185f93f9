import { rerender_guide_image } from '../../common/guide/guide_image_file';
import type { RenderedPicture } from '../../common/guide/guide_image_services';
import type { GuideDocument, GuideImage } from '../../common/guide/guide_types';
import type { ImageUpload, UploadedImage } from './sop_editor_backend';

/** The guide's pictures and the screenshot editor's renderer, as the editor reaches them. */
export interface EditorImages {
  read(assetId: string): Promise<Blob>;
  upload(picture: Blob, upload: ImageUpload): Promise<UploadedImage>;
  render(picture: Blob, annotations: unknown): Promise<RenderedPicture>;
}

/** A step's or an image block's picture drawn again from its source with `annotations`, stored as a new image. */
export async function rerender_block_image(document: GuideDocument, image: GuideImage, annotations: unknown, images: EditorImages): Promise<GuideImage> {
  const source = image.sourceAssetId ?? image.assetId;
  const rendered = await images.render(await images.read(source), annotations);
  return written_rendering(document, image, annotations, rendered, images);
}

/** A rendering made elsewhere (the screenshot editor) stored as the block's new image. */
export function written_rendering(document: GuideDocument, image: GuideImage, annotations: unknown, rendered: RenderedPicture, images: EditorImages): Promise<GuideImage> {
  const sourceAssetId = image.sourceAssetId ?? image.assetId;
  const services = {
    upload: (picture: Blob, width: number, height: number) => images.upload(picture, { width, height, role: 'image', sourceAssetId, document }),
    render: images.render,
  };
  return rerender_guide_image(image, annotations, services, { address_of: () => null, rendered });
}
