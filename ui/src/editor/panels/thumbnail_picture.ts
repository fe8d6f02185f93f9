import { draw_thumbnail, THUMBNAIL_HEIGHT, THUMBNAIL_WIDTH, type ThumbnailText } from '../../render/titles/title_draw';
import { canvas_to_jpeg, THUMBNAILS_UNAVAILABLE } from '../../edit_model/look/thumbnail_capture';

const THUMBNAIL_QUALITY = 0.9;

/** The theme's 1280 × 720 thumbnail of a still with its title, as JPEG. */
export async function themed_thumbnail(theme: string, text: ThumbnailText): Promise<Blob> {
  const canvas = document.createElement('canvas');
  canvas.width = THUMBNAIL_WIDTH;
  canvas.height = THUMBNAIL_HEIGHT;
  const context = canvas.getContext('2d');
  if (context === null) throw new Error(THUMBNAILS_UNAVAILABLE);
  draw_thumbnail(context, theme, text);
  return canvas_to_jpeg(canvas, THUMBNAIL_QUALITY);
}
