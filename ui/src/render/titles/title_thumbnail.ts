import { auto_title_theme, frame_statistics, STATISTICS_SIZE, type FrameStatistics } from '../../edit_model/look/auto_title_theme';
import type { TitleThemeId } from '../../edit_model/state/edit_state_types';
import { canvas_to_jpeg, THUMBNAIL_FAILED, THUMBNAILS_UNAVAILABLE } from '../../edit_model/look/thumbnail_capture';
import { title_theme } from '../../edit_model/look/title_themes';
import type { Picture } from '../render_types';
import { draw_thumbnail, THUMBNAIL_HEIGHT, THUMBNAIL_WIDTH } from './title_draw';

const TITLE_THUMBNAIL_QUALITY = 0.9;

/** The pixels of a still scaled to 48 × 27, for judging its colours; null when it cannot be read. */
export function sample_still(still: Picture): Uint8ClampedArray | null {
  try {
    const canvas = document.createElement('canvas');
    canvas.width = STATISTICS_SIZE.width;
    canvas.height = STATISTICS_SIZE.height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    if (context === null) return null;
    context.drawImage(still.image, 0, 0, STATISTICS_SIZE.width, STATISTICS_SIZE.height);
    return context.getImageData(0, 0, STATISTICS_SIZE.width, STATISTICS_SIZE.height).data;
  } catch {
    // A still from another origin without CORS taints the canvas; it simply gives no statistics.
    return null;
  }
}

/** The statistics of a still, or null when it cannot be read. */
export function still_statistics(still: Picture | null | undefined): FrameStatistics | null {
  if (still === null || still === undefined) return null;
  const pixels = sample_still(still);
  return pixels === null ? null : frame_statistics(pixels);
}

export interface TitleThumbnailRequest {
  /** A theme id or "auto". */
  readonly theme: string;
  readonly title: string;
  readonly subtitle?: string | undefined;
  readonly accent?: string | undefined;
}

/** A thumbnail JPEG of a still in a title theme ("auto" chosen from the title and the still). */
export async function title_thumbnail(still: Picture | null, request: TitleThumbnailRequest): Promise<{ jpeg: Blob; theme: TitleThemeId }> {
  const theme = request.theme === 'auto' ? auto_title_theme(request.title, still_statistics(still)) : title_theme(request.theme).id;
  const canvas = document.createElement('canvas');
  canvas.width = THUMBNAIL_WIDTH;
  canvas.height = THUMBNAIL_HEIGHT;
  const context = canvas.getContext('2d');
  if (context === null) throw new Error(THUMBNAILS_UNAVAILABLE);
  draw_thumbnail(context, theme, { title: request.title, subtitle: request.subtitle, accent: request.accent, frame: still });
  return { jpeg: await canvas_to_jpeg(canvas, TITLE_THUMBNAIL_QUALITY, THUMBNAIL_FAILED), theme };
}
