/** A picture rendered with an annotation document, as PNG. */
export interface RenderedPicture {
  readonly blob: Blob;
  readonly width: number;
  readonly height: number;
}

/**
 * What building guide images needs from outside this module: the screenshot editor's renderer,
 * the store the images go to, and optionally text recognition. The roof (or a test) passes them.
 */
export interface GuideImageServices {
  /** Stores the image and names it. */
  upload(blob: Blob, width: number, height: number): Promise<{ readonly assetId: string; readonly url?: string }>;
  /** Draws an annotation document of the screenshot editor onto the picture. */
  render(picture: Blob, document: unknown): Promise<RenderedPicture>;
  /** Lines of text read in the picture ({text, rect, words}); a failure is ignored. */
  recognize?(picture: Blob): Promise<readonly unknown[]>;
}

/** The size of a picture, or null when it cannot be decoded. */
export async function measure_picture(blob: Blob): Promise<{ readonly width: number; readonly height: number } | null> {
  try {
    const bitmap = await createImageBitmap(blob);
    const size = { width: bitmap.width, height: bitmap.height };
    bitmap.close();
    return size.width > 0 && size.height > 0 ? size : null;
  } catch {
    return null;
  }
}
