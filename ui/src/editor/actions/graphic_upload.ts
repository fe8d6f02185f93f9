/** The pictures a graphic can be made from, and how large one may be. */
export const GRAPHIC_TYPES = ['image/png', 'image/jpeg', 'image/webp'] as const;
export const GRAPHIC_MAX_BYTES = 10_485_760;

export const GRAPHIC_WRONG_TYPE = 'Choose a PNG, JPEG, or WebP image';
export const GRAPHIC_TOO_LARGE = 'Graphics must be 10 MB or smaller';
export const UPLOADS_NOT_CONFIGURED = 'Graphic uploads are not configured for this installation yet';
export const GRAPHIC_ADDED = 'Graphic added';
export const BACKGROUND_IMAGE_ADDED = 'Background image added';
export const GRAPHIC_UPLOAD_FAILED = 'Could not upload the graphic';

const BY_EXTENSION: Readonly<Record<string, (typeof GRAPHIC_TYPES)[number]>> = { png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg', webp: 'image/webp' };

/**
 * Why a chosen file cannot become a graphic, or null when it can. The type the browser gives
 * wins; a file it gives none for is judged by its extension.
 */
export function graphic_problem(file: { readonly name: string; readonly type: string; readonly size: number }): string | null {
  const extension = file.name.includes('.') ? file.name.slice(file.name.lastIndexOf('.') + 1).toLowerCase() : '';
  const type = file.type !== '' ? file.type.toLowerCase() : (BY_EXTENSION[extension] ?? '');
  if (!(GRAPHIC_TYPES as readonly string[]).includes(type)) return GRAPHIC_WRONG_TYPE;
  if (!(file.size <= GRAPHIC_MAX_BYTES)) return GRAPHIC_TOO_LARGE;
  return null;
}
