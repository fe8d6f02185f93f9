const PNG_SIGNATURE = [137, 80, 78, 71];
export const NOT_CONVERTED = 'The screenshot could not be converted';

/** Draws encoded image bytes at their own size and exports them as PNG; null when nothing comes out. */
export type PngEncoder = (bytes: Uint8Array<ArrayBuffer>) => Promise<Blob | null>;

/** The web view's own decoder and canvas. */
export const canvas_png_encoder: PngEncoder = async (bytes) => {
  const image = await createImageBitmap(new Blob([bytes]));
  try {
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    if (context === null) return null;
    context.drawImage(image, 0, 0);
    return await canvas.convertToBlob({ type: 'image/png' });
  } finally {
    image.close();
  }
};

/** PNG bytes as they are, any other image converted to PNG; rejects with the user's sentence when it cannot be. */
export async function convert_to_png(bytes: Uint8Array<ArrayBuffer>, encode: PngEncoder = canvas_png_encoder): Promise<Blob> {
  if (PNG_SIGNATURE.every((value, index) => bytes[index] === value)) return new Blob([bytes], { type: 'image/png' });
  let png: Blob | null;
  try {
    png = await encode(bytes);
  } catch {
    // The decoder's own message is technical; the user gets the sentence.
    png = null;
  }
  if (png === null || png.size === 0) throw new Error(NOT_CONVERTED);
  return png;
}
