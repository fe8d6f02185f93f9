import { canvas_to_jpeg } from '../../edit_model/look/thumbnail_capture';

export const THUMBNAIL_MAX_BYTES = 10_485_760;
export const THUMBNAIL_TOO_LARGE = 'Thumbnails can be up to 10 MB.';
export const IMAGE_UNREADABLE = 'That image could not be read.';
const REENCODE_QUALITY = 0.88;

/** The file to store as the recording's thumbnail. */
export interface ThumbnailFile {
  readonly name: 'thumbnail.png' | 'thumbnail.jpg';
  readonly blob: Blob;
}

/** Draws an image on a canvas of its own size and encodes it as JPEG; rejects when it cannot. */
export type JpegEncoder = (image: Blob, quality: number) => Promise<Blob>;

/**
 * A picture made ready for storing: PNG and JPEG keep their bytes, any other image becomes a JPEG.
 * Fails with the user's sentence when it is too large or cannot be read.
 */
export async function prepareThumbnailFile(image: Blob, encode: JpegEncoder = encode_as_jpeg): Promise<ThumbnailFile> {
  if (image.size > THUMBNAIL_MAX_BYTES) throw new Error(THUMBNAIL_TOO_LARGE);
  if (image.type === 'image/png') return { name: 'thumbnail.png', blob: image };
  if (image.type === 'image/jpeg') return { name: 'thumbnail.jpg', blob: image };
  try {
    return { name: 'thumbnail.jpg', blob: await encode(image, REENCODE_QUALITY) };
  } catch {
    throw new Error(IMAGE_UNREADABLE);
  }
}

async function encode_as_jpeg(image: Blob, quality: number): Promise<Blob> {
  const bitmap = await createImageBitmap(image);
  try {
    const canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const context = canvas.getContext('2d');
    if (context === null) throw new Error(IMAGE_UNREADABLE);
    context.drawImage(bitmap, 0, 0);
    return await canvas_to_jpeg(canvas, quality, IMAGE_UNREADABLE);
  } finally {
    bitmap.close();
  }
}
