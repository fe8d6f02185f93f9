import { frame_context } from '../../../render/frame_context';
import { source_of } from '../frame_schedule';
import type { ExportRequest } from '../pipeline/export_request';
import { frame_addresses, open_export_frame_sources } from '../pipeline/frame_sources';
import { open_pixel_drawing, pixels_in_order } from '../pipeline/pixel_drawing';
import { prepare } from '../pipeline/prepared_edit';
import { GifWriter } from '../../../render/gif/gif_encoder';
import { gif_frame_times, gif_size, type GifSettings } from '../../../render/gif/gif_settings';

export interface GifFromEditOptions {
  readonly onProgress?: (fraction: number) => void;
}

/**
 * Turns the edit into an animated GIF by drawing each of its frames at the GIF's times and size,
 * where the web view cannot record the edit in real time to make it from: the same frames and
 * delays as a GIF made from a recording of the edit.
 */
export async function gif_from_edit(request: ExportRequest, settings: GifSettings, options: GifFromEditOptions = {}): Promise<Blob> {
  const prepared = await prepare(request);
  try {
    const { canvas } = prepared;
    const { width, height } = gif_size(canvas.width, canvas.height, settings.maxWidth);
    canvas.width = width;
    canvas.height = height;
    // A canvas given a new size forgets how its context was set up.
    frame_context(canvas);
    const frames = await open_export_frame_sources(prepared, frame_addresses(request, prepared), request.signal);
    try {
      const drawing = await open_pixel_drawing(prepared, frames, 'rgba', request.signal);
      try {
        const writer = new GifWriter(width, height, settings.quality, settings.loop);
        const times = gif_frame_times(prepared.totalMs, settings.fps);
        let index = 0;
        for await (const rgba of pixels_in_order(drawing, times.map((time) => source_of(prepared.ranges, time.atMs).sourceTimeMs), request.signal)) {
          writer.add(rgba, times[index]!.delay);
          index += 1;
          options.onProgress?.(index / times.length);
        }
        return writer.finish();
      } finally {
        drawing.close();
      }
    } finally {
      frames.close();
    }
  } finally {
    prepared.dispose();
  }
}
