// The render compositor as one module at a fixed address of the built interface (see
// vite.config.ts), so that a script in any window, the end-to-end tests and benchmarks among them,
// draws frames with the code the preview and exporters use.
export { prepare_render_input } from './render_input';
export { frame_geometry } from './frame_geometry';
export { draw_frame } from './draw_frame';
export { draw_base_layer } from './base_layer';
export { draw_overlays } from './overlays';
export { frame_point, source_point } from './point_mapping';
export { pace_canvas_stream } from './canvas_pacing';
export { camera_view_label } from './camera_view_label';
export { source_facts } from './source_facts';
export { caption_overlays } from './captions/caption_overlays';
export { draw_caption_overlay, caption_frame_key } from './captions/caption_draw';
export { draw_title_overlay, draw_title, draw_thumbnail, title_visible_time } from './titles/title_draw';
export { title_thumbnail } from './titles/title_thumbnail';
export { open_media_sources } from './media/media_sources';
export { seek_media_for_export, scrub_media, sync_media_playback, pause_media } from './media/media_playback';
export { decode_gif } from './media/decode_gif';
export { decode_gif_bytes } from './media/gif_decoder';
export { GifDecodeError } from './media/gif_errors';
export { camera_layout_frame, split_weight, needs_cutout, draw_camera_layer, get_cutout_renderer, draw_cutout } from './camera_module';
export { open_frame_workers } from './frame_workers';
