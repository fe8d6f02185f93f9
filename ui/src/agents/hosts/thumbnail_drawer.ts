import { with_frame_at } from '../../edit_model/look/thumbnail_capture';
import { title_thumbnail } from '../../render/titles/title_thumbnail';
import type { ThumbnailDrawer } from './agent_thumbnail';

/**
 * The drawer of agents' thumbnails in this window: the screen file's frame at the asked time
 * under the theme's title, in the brand's accent.
 */
export function create_thumbnail_drawer(fileAddress: (path: string) => string, accent: string): ThumbnailDrawer {
  return (screenPath, request) =>
    with_frame_at(fileAddress(screenPath), request.frameMs, (video) =>
      title_thumbnail({ image: video, width: video.videoWidth, height: video.videoHeight }, { theme: request.theme, title: request.title, subtitle: request.subtitle, accent }),
    );
}
