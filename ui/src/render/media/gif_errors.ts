/** A GIF that cannot be read; its message is the sentence the user reads. */
export class GifDecodeError extends Error {
  override readonly name = 'GifDecodeError';
}

export const NOT_A_GIF = "That file isn't a GIF.";
export const GIF_HAS_NO_SIZE = 'The GIF has no size.';
export const GIF_IMAGE_DAMAGED = "The GIF's image data is damaged.";
export const GIF_DATA_DAMAGED = "The GIF's data is damaged.";
export const GIF_HAS_NO_FRAMES = 'The GIF has no frames.';
