import { decode_gif_bytes, MAX_GIF_FRAMES, type DecodedGif, type GifFrame } from './gif_decoder';

const MIN_FRAME_MS = 20;
const SHORT_FRAME_MS = 100;

/** A frame's length as players show it: frames shorter than 20 ms play for 100 ms. */
function frame_ms(duration_us: number | null): number {
  const ms = duration_us === null ? 0 : duration_us / 1000;
  return ms >= MIN_FRAME_MS ? ms : SHORT_FRAME_MS;
}

async function frame_pixels(frame: VideoFrame): Promise<Uint8ClampedArray> {
  const width = frame.displayWidth;
  const height = frame.displayHeight;
  const canvas = new OffscreenCanvas(width, height);
  const context = canvas.getContext('2d');
  if (context === null) throw new Error('No 2D canvas');
  context.drawImage(frame, 0, 0, width, height);
  return context.getImageData(0, 0, width, height).data;
}

/** The platform's image decoder, when there is one; null when it cannot decode these bytes. */
async function decode_with_image_decoder(bytes: Uint8Array): Promise<DecodedGif | null> {
  if (typeof ImageDecoder === 'undefined' || typeof OffscreenCanvas === 'undefined') return null;
  let decoder: ImageDecoder | null = null;
  try {
    decoder = new ImageDecoder({ data: bytes, type: 'image/gif' });
    await decoder.tracks.ready;
    await decoder.completed;
    const count = Math.min(MAX_GIF_FRAMES, decoder.tracks.selectedTrack?.frameCount ?? 0);
    const frames: GifFrame[] = [];
    let timestamp = 0;
    let width = 0;
    let height = 0;
    for (let index = 0; index < count; index += 1) {
      const { image } = await decoder.decode({ frameIndex: index });
      try {
        width = image.displayWidth;
        height = image.displayHeight;
        const durationMs = frame_ms(image.duration);
        frames.push({ pixels: await frame_pixels(image), timestampMs: timestamp, durationMs });
        timestamp += durationMs;
      } finally {
        image.close();
      }
    }
    return frames.length > 0 && width > 0 && height > 0 ? { width, height, frames, durationMs: timestamp } : null;
  } catch {
    // Anything the platform decoder refuses goes to our own decoder, which names what is wrong.
    return null;
  } finally {
    decoder?.close();
  }
}

/** The frames of a GIF: through the platform's image decoder where it has one, else our own. */
export async function decode_gif(bytes: Uint8Array): Promise<DecodedGif> {
  return (await decode_with_image_decoder(bytes)) ?? decode_gif_bytes(bytes);
}
