import type { DecodedGif } from './gif_decoder';
import type { MediaSource } from './media_source_types';

/** The index of the last frame whose timestamp is at or before `time`; 0 before the first. */
export function frame_index_at(timestamps: readonly number[], time: number): number {
  let low = 0;
  let high = timestamps.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (timestamps[middle]! <= time) low = middle;
    else high = middle - 1;
  }
  return low;
}

/** A media time as an animated source reads it: within the animation, never negative. */
export function animation_time(time: number, duration_ms: number | null): number {
  const at = Number.isFinite(time) ? Math.max(0, time) : 0;
  return duration_ms !== null && duration_ms > 0 ? Math.min(at, duration_ms - 0.001) : at;
}

export interface AnimatedSource extends MediaSource {
  close(): void;
}

/** A decoded GIF as a source of bitmaps, one per frame. */
export async function animated_source(gif: DecodedGif): Promise<AnimatedSource> {
  const bitmaps = await Promise.all(gif.frames.map((frame) => createImageBitmap(new ImageData(new Uint8ClampedArray(frame.pixels), gif.width, gif.height))));
  const timestamps = gif.frames.map((frame) => frame.timestampMs);
  const durationMs = gif.durationMs > 0 ? gif.durationMs : null;
  let closed = false;
  return {
    width: gif.width,
    height: gif.height,
    durationMs,
    frameAt: (time) => (closed ? null : (bitmaps[frame_index_at(timestamps, animation_time(time, durationMs))] ?? null)),
    close: () => {
      closed = true;
      for (const bitmap of bitmaps) bitmap.close();
    },
  };
}
