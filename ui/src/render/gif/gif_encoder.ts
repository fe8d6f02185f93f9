import { applyPalette, GIFEncoder, quantize, snapColorsToPalette, type Palette } from 'gifenc';
import { GIF_QUALITY, loop_code, PALETTE_SNAP_DISTANCE, type GifLoop, type GifQuality } from './gif_settings';

export const NO_GIF_FRAMES = 'A GIF needs at least one frame.';
export const WRONG_FRAME_SIZE = 'A GIF frame has the wrong size.';

/**
 * Writes GIF frames, each later frame leaving transparent the pixels that look as they already
 * show, so a screen recording's still parts cost next to nothing.
 */
export class GifWriter {
  private readonly encoder = GIFEncoder();
  private readonly shown: Uint8Array;
  private previous: Palette = [];
  private frames = 0;

  constructor(
    private readonly width: number,
    private readonly height: number,
    private readonly quality: GifQuality,
    private readonly loop: GifLoop,
  ) {
    this.shown = new Uint8Array(width * height * 3);
  }

  add(rgba: Uint8Array | Uint8ClampedArray, delayHundredths: number): void {
    if (rgba.length !== this.width * this.height * 4) throw new Error(WRONG_FRAME_SIZE);
    const { colours, changeThreshold } = GIF_QUALITY[this.quality];
    const palette = quantize(rgba, colours);
    if (this.previous.length > 0) snapColorsToPalette(palette, this.previous, PALETTE_SNAP_DISTANCE);
    const index = applyPalette(rgba, palette);
    const transparentIndex = palette.length;
    const written = [...palette.map((colour) => colour.slice(0, 3)), [0, 0, 0]];
    const first = this.frames === 0;
    for (let pixel = 0; pixel < index.length; pixel += 1) {
      const colour = palette[index[pixel]!]!;
      const at = pixel * 3;
      if (!first) {
        const sr = this.shown[at]!;
        const sg = this.shown[at + 1]!;
        const sb = this.shown[at + 2]!;
        const same = colour[0] === sr && colour[1] === sg && colour[2] === sb;
        const dr = rgba[pixel * 4]! - sr;
        const dg = rgba[pixel * 4 + 1]! - sg;
        const db = rgba[pixel * 4 + 2]! - sb;
        if (same || dr * dr + dg * dg + db * db <= changeThreshold) {
          index[pixel] = transparentIndex;
          continue;
        }
      }
      this.shown[at] = colour[0]!;
      this.shown[at + 1] = colour[1]!;
      this.shown[at + 2] = colour[2]!;
    }
    this.encoder.writeFrame(index, this.width, this.height, {
      palette: written,
      delay: delayHundredths * 10,
      dispose: 1,
      ...(first ? { repeat: loop_code(this.loop) } : { transparent: true, transparentIndex }),
    });
    this.previous = palette;
    this.frames += 1;
  }

  finish(): Blob {
    if (this.frames === 0) throw new Error(NO_GIF_FRAMES);
    this.encoder.finish();
    return new Blob([this.encoder.bytes() as Uint8Array<ArrayBuffer>], { type: 'image/gif' });
  }
}
