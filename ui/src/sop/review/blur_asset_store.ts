import { error_text } from '../../common/error_text';
import { blur_asset_id } from '../../common/guide/step_blurs';
import type { ImageUpload, UploadedImage } from '../editor/sop_editor_backend';

// The draft store's answer when an asset id is in use on disk: an undone blur's file stays until
// the next save removes it, so the next free number is tried instead.
const ALREADY_EXISTS = 'That image already exists';
const MAX_TRIES = 20;

/**
 * Writes a drawn picture into the draft under "{source id}.blur-{k}", the smallest k that no
 * image of the document uses; a draft never overwrites an image.
 */
export async function write_blur_asset(picture: Blob, upload: ImageUpload, write: (assetId: string, picture: Blob) => Promise<unknown>): Promise<UploadedImage> {
  const taken = new Set<string>();
  for (;;) {
    const assetId = blur_asset_id(upload.document, upload.sourceAssetId, taken);
    try {
      await write(assetId, picture);
      return { assetId };
    } catch (error) {
      if (error_text(error) !== ALREADY_EXISTS || taken.size >= MAX_TRIES) throw error;
      taken.add(assetId);
    }
  }
}
