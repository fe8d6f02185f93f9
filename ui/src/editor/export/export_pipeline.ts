// The export pipeline as one module at a fixed address of the built interface (see
// vite.config.ts), so that end-to-end tests and benchmarks render with the code the export page uses.
export { export_edited_video, record_edited_video, edited_export_support } from './pipeline/export_edited_video';
export { probe_export_formats } from './pipeline/format_probe';
export { open_frame_grabber } from './pipeline/frame_grabber';
export { open_frame_feed } from './pipeline/decoded_frames';
export { ranged_reader } from './pipeline/ranged_reader';
export { read_video_track } from './pipeline/video_track';
export { web_view_encoder_probe } from './pipeline/encoder_choice';
export { estimate_export_size } from './formats/size_estimate';
export { frame_schedule } from './frame_schedule';
export { show_frame_at, video_frame_of } from '../../common/video_presentation';
export { encodes_in_core } from './pipeline/export_edited_video';
export { core_encoding } from './core_encoding';
export { gif_from_edit } from './gif/gif_from_edit';
export { estimate_gif_size } from './formats/size_estimate';
export { file_size } from './pipeline/ranged_reader';
