import { store_blur_asset } from '../../common/guide/step_blurs';
import type { ImageUpload, UploadedImage } from '../editor/sop_editor_backend';

/**
 * Writes a drawn picture into the draft under "{source id}.blur-{k}", the smallest k that no
 * image of the document uses; a draft never overwrites an image.
 */
export async function write_blur_asset(picture: Blob, upload: ImageUpload, write: (assetId: string, picture: Blob) => Promise<unknown>): Promise<UploadedImage> {
  const { assetId } = await store_blur_asset(upload.document, upload.sourceAssetId, (id) => write(id, picture));
  return { assetId };
}
