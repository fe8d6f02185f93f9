import { image_extension, image_mime, image_size as header_size, type ImageMime } from '../../docs/image_bytes';

/** A picture's type told from its first bytes, with the file extension exports give it. */
export interface ImageType {
  readonly mime: ImageMime;
  readonly extension: 'png' | 'jpg' | 'webp' | 'gif';
}

export function image_type(bytes: Uint8Array): ImageType | null {
  const mime = image_mime(bytes);
  return mime === null ? null : { mime, extension: image_extension(mime) };
}

/** The width and height written in a picture's header; null when they cannot be read or are zero. */
export function image_size(bytes: Uint8Array): { width: number; height: number } | null {
  const mime = image_mime(bytes);
  const size = mime === null ? null : header_size(bytes, mime);
  return size !== null && size.width > 0 && size.height > 0 ? { ...size } : null;
}
