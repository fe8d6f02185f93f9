// The guide document's code as one module of its own at /assets/guide_document.js, so a script in
// any window (agents' tools and the end-to-end tests among them) reads and builds guides with the
// same code the review uses.
export { guide_limits } from './guide_limits';
export { normalize_sop_document, new_guide_document } from './normalize_sop_document';
export { check_guide_document, guide_document_bytes } from './guide_checks';
export { guide_step_numbers, guide_outline } from './guide_numbering';
export { guide_stats } from './guide_stats';
export { guide_asset_ids } from './guide_assets';
export { shareable_guide_document } from './shareable_guide';
export { parse_inline_markup, inline_markup_plain_text, inline_markup_html, bold_phrase, code_phrase } from './inline_markup';
export { safe_link_url } from './safe_link_url';
export { clean_ui_label } from './clean_ui_label';
export { build_guide_steps } from './build_guide_steps';
export { find_sensitive_values, mask_sensitive_values } from './sensitive_values';
export { ocr_redaction_suggestions } from './ocr_redactions';
export { guide_from_capture } from './guide_from_capture';
export { step_view_rect, auto_view_rect, highlight_shape } from './step_view';
export { guide_from_recording } from './guide_from_recording';
export { recording_events } from './recording_events';
export { transcript_chunks, merge_short_chunks, transcript_note_at } from './transcript_chunks';
export { scene_change_times, interval_frame_times } from './frame_times';
export { new_step_block, new_video_block, set_main_video, insert_video_block, with_share_addresses } from './new_blocks';
export { pending_frame_at, list_pending_frames, fill_pending_frame, fail_pending_frame, clear_pending_frame_errors } from './pending_frames';
export { frame_step_image, marks_to_annotations } from './frame_step_image';
export { check_guide_image_file, rerender_guide_image } from './guide_image_file';
export { partner_export_record, partner_export_file } from './partner_export';
export { cyrb53_hex, guide_fingerprint } from './guide_fingerprint';
export { upload_guide_to_cloud, not_uploaded_message } from './upload_guide_to_cloud';
export { write_guide_envelope, read_guide_envelope } from './export/guide_envelope';
export { export_base_name, guide_image_list } from './export/export_names';
export { export_guide } from './export/export_guide';
export { export_guide_text } from './export/text_exports';
export { read_guide_file } from './export/read_guide_file';
export { import_guide_images } from './export/import_images';
