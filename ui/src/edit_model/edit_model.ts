// The edit model as one module at a fixed address of the built interface (see vite.config.ts), so
// that a script in any window, the end-to-end tests among them, can use the model the views use.
export { normalize_edit_state } from './state/edit_state_normalize';
export { to_track_form, to_working_form, layout_of } from './tracks/track_form';
export { track_form_of, is_track_form } from './tracks/track_form_of';
export { paint_frame_background, frame_style_geometry } from './look/frame_style';
export { draw_frame_shadow, frame_shadow, rounded_rect_path } from '../common/frame_paint';
export { draw_sticker, sticker_paint, STICKERS } from './overlays/stickers';
export { capture_frame_at, capture_thumbnail } from './look/thumbnail_capture';
export { SOUND_EFFECTS, sound_effect_address } from './audio/sound_effects';
export { load_audio_envelope } from './audio/audio_envelope';
export { detect_silence } from './transcript/polish_suggestions';
