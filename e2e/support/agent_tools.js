/**
 * The desktop catalogue's built tools as tools/list must show them, in catalogue order: each
 * one's argument names, its required ones and whether it only reads.
 */
const VIDEO_AND_VERSION = ['videoId', 'versionId'];
const EDIT = [...VIDEO_AND_VERSION, 'expectedRevision'];
const LIST = ['location', 'sort', 'limit', 'query'];
const tool = (properties, required, readOnlyHint) => ({ properties, required, readOnlyHint });

export const TOOL_SCHEMAS = {
  list_videos: tool(['type', ...LIST], [], true),
  list_screenshots: tool(LIST, [], true),
  get_video: tool(VIDEO_AND_VERSION, ['videoId'], true),
  get_transcript: tool([...VIDEO_AND_VERSION, 'offset', 'limit', 'fromMs', 'toMs'], ['videoId'], true),
  rename_video: tool(['videoId', 'title'], ['videoId', 'title'], false),
  rename_screenshot: tool(['screenshotId', 'title'], ['screenshotId', 'title'], false),
  list_title_themes: tool([], [], true),
  set_thumbnail: tool([...VIDEO_AND_VERSION, 'theme', 'title', 'subtitle', 'frameMs'], ['videoId'], false),
  // The edit tools: one operation each, the batch and the timeline readers.
  cut_range: tool([...EDIT, 'id', 'startMs', 'endMs'], ['videoId', 'startMs', 'endMs'], false),
  remove_cut: tool([...EDIT, 'id', 'startMs', 'endMs'], ['videoId'], false),
  set_trim: tool([...EDIT, 'startMs', 'endMs'], ['videoId'], false),
  delete_transcript_words: tool([...EDIT, 'fromIndex', 'toIndex'], ['videoId', 'fromIndex'], false),
  delete_transcript_phrase: tool([...EDIT, 'phrase', 'occurrence', 'all'], ['videoId', 'phrase'], false),
  restore_transcript_words: tool([...EDIT, 'fromIndex', 'toIndex'], ['videoId', 'fromIndex'], false),
  remove_filler_words: tool(EDIT, ['videoId'], false),
  shorten_pauses: tool([...EDIT, 'minPauseMs', 'keptMs'], ['videoId'], false),
  upsert_zoom: tool([...EDIT, 'id', 'startMs', 'endMs', 'x', 'y', 'scale'], ['videoId'], false),
  remove_zoom: tool([...EDIT, 'id'], ['videoId', 'id'], false),
  upsert_text: tool([...EDIT, 'id', 'startMs', 'endMs', 'text', 'x', 'y', 'fontSize', 'color', 'background', 'theme', 'layout', 'subtitle'], ['videoId'], false),
  remove_text: tool([...EDIT, 'id'], ['videoId', 'id'], false),
  upsert_object: tool([...EDIT, 'id', 'kind', 'startMs', 'endMs', 'x', 'y', 'width', 'height', 'rotation', 'opacity', 'zIndex', 'fill', 'stroke', 'strokeWidth', 'text', 'textColor', 'fontSize', 'assetId'], ['videoId'], false),
  remove_object: tool([...EDIT, 'id'], ['videoId', 'id'], false),
  set_layout: tool([...EDIT, 'id', 'startMs', 'endMs', 'view'], ['videoId', 'startMs', 'endMs', 'view'], false),
  remove_layout: tool([...EDIT, 'id'], ['videoId', 'id'], false),
  set_camera: tool([...EDIT, 'x', 'y', 'size', 'shape', 'strokeWidth', 'strokeColor', 'mirror', 'visible'], ['videoId'], false),
  set_output_aspect: tool([...EDIT, 'aspect'], ['videoId', 'aspect'], false),
  set_frame_style: tool([...EDIT, 'preset', 'background', 'padding', 'radius', 'shadow'], ['videoId'], false),
  set_audio: tool([...EDIT, 'muted', 'gain', 'fadeInMs', 'fadeOutMs'], ['videoId'], false),
  timeline_add_audio_track: tool([...EDIT, 'trackId', 'name', 'position'], ['videoId'], false),
  timeline_add_audio: tool([...EDIT, 'source', 'id', 'trackId', 'startMs', 'endMs', 'durationMs', 'trimStartMs', 'trimEndMs', 'loop', 'volume', 'fadeInMs', 'fadeOutMs', 'role', 'name'], ['videoId', 'source'], false),
  timeline_update_audio: tool([...EDIT, 'id', 'trackId', 'delete', 'source', 'startMs', 'endMs', 'durationMs', 'trimStartMs', 'trimEndMs', 'loop', 'volume', 'fadeInMs', 'fadeOutMs', 'role', 'name', 'muted', 'solo', 'position'], ['videoId'], false),
  timeline_set_ducking: tool([...EDIT, 'enabled', 'strength', 'attackMs', 'releaseMs', 'recordingSpeech', 'normalize'], ['videoId'], false),
  timeline_add_media: tool([...EDIT, 'mediaId', 'id', 'startMs', 'endMs', 'preset', 'x', 'y', 'width', 'height', 'rotation', 'opacity', 'cornerRadius', 'crop', 'borderWidth', 'borderColor', 'shadow', 'animationIn', 'animationOut', 'trimStartMs', 'trimEndMs', 'loop', 'speed', 'muted', 'trackId'], ['videoId', 'mediaId'], false),
  timeline_update_media: tool([...EDIT, 'id', 'mediaId', 'startMs', 'endMs', 'preset', 'x', 'y', 'width', 'height', 'rotation', 'opacity', 'cornerRadius', 'crop', 'borderWidth', 'borderColor', 'shadow', 'animationIn', 'animationOut', 'trimStartMs', 'trimEndMs', 'loop', 'speed', 'muted', 'trackId'], ['videoId', 'id'], false),
  timeline_add_track: tool([...EDIT, 'trackId', 'name', 'position', 'hidden', 'locked'], ['videoId'], false),
  timeline_update_track: tool([...EDIT, 'trackId', 'name', 'hidden', 'locked', 'position'], ['videoId', 'trackId'], false),
  timeline_delete_track: tool([...EDIT, 'trackId'], ['videoId', 'trackId'], false),
  timeline_add_text: tool([...EDIT, 'text', 'id', 'trackId', 'startMs', 'endMs', 'x', 'y', 'preset', 'font', 'weight', 'outlineColor', 'outlineWidth', 'shadow', 'fontSize', 'color', 'background', 'animationIn', 'animationOut'], ['videoId', 'startMs', 'endMs', 'text'], false),
  timeline_update_item: tool([...EDIT, 'kind', 'id', 'x', 'y', 'startMs', 'endMs', 'text', 'preset', 'font', 'weight', 'outlineColor', 'outlineWidth', 'shadow', 'fontSize', 'color', 'background', 'animationIn', 'animationOut', 'label', 'size'], ['videoId', 'kind', 'id'], false),
  timeline_move_item: tool([...EDIT, 'kind', 'id', 'trackId', 'startMs', 'endMs'], ['videoId', 'kind', 'id'], false),
  timeline_delete_item: tool([...EDIT, 'kind', 'id'], ['videoId', 'kind', 'id'], false),
  apply_edits: tool([...EDIT, 'operations'], ['videoId', 'operations'], false),
  timeline_list_tracks: tool(VIDEO_AND_VERSION, ['videoId'], true),
  audio_list_sound_effects: tool(['category', 'query'], [], true),
  list_edit_history: tool(VIDEO_AND_VERSION, ['videoId'], true),
  undo_last_edit: tool(VIDEO_AND_VERSION, ['videoId'], false),
  restore_edit_snapshot: tool([...VIDEO_AND_VERSION, 'expectedRevision', 'snapshotId'], ['videoId', 'snapshotId'], false),
  request_export: tool([...VIDEO_AND_VERSION, 'preset', 'format'], ['videoId'], false),
  get_export_status: tool(VIDEO_AND_VERSION, ['videoId'], true),
  share_video: tool([...VIDEO_AND_VERSION, 'visibility'], ['videoId', 'visibility'], false),
  list_versions: tool(['videoId'], ['videoId'], true),
  create_version: tool(['videoId', 'from', 'fromVersionId', 'name'], ['videoId'], false),
  create_clip: tool(['videoId', 'fromVersionId', 'name', 'startMs', 'endMs', 'fromIndex', 'toIndex'], ['videoId'], false),
  update_version: tool(['videoId', 'versionId', 'name', 'makeDefault'], ['videoId', 'versionId'], false),
  delete_version: tool(VIDEO_AND_VERSION, ['videoId', 'versionId'], false),
  delete_screenshot: tool(['screenshotId'], ['screenshotId'], false),
  sop_list: tool(['status', 'query', 'sort', 'limit'], [], true),
  sop_get: tool(['sopId'], ['sopId'], true),
  sop_create: tool(['title', 'summary', 'blocks', 'fromVideoId', 'mode'], [], false),
  sop_create_from_video: tool(['videoId', 'mode', 'title'], ['videoId'], false),
  sop_update: tool(['sopId', 'expectedRevision', 'operations'], ['sopId', 'expectedRevision', 'operations'], false),
  rename_sop: tool(['sopId', 'title'], ['sopId', 'title'], false),
  sop_add_frame: tool(['sopId', 'videoId', 'timeMs', 'text', 'note', 'description', 'after', 'raw', 'click', 'annotate', 'expectedRevision'], ['sopId', 'videoId', 'timeMs'], false),
  sop_add_video: tool(['sopId', 'videoId', 'startMs', 'endMs', 'after', 'asMain', 'caption', 'expectedRevision'], ['sopId', 'videoId'], false),
  sop_blur: tool(['sopId', 'expectedRevision', 'stepIds', 'suggestionIds'], ['sopId'], false),
  sop_delete: tool(['sopId'], ['sopId'], false),
  sop_export: tool(['sopId', 'format', 'draft'], ['sopId', 'format'], true),
  sop_import: tool(['json', 'path'], [], false),
  sop_publish: tool(['sopId', 'changeNote', 'expectedRevision'], ['sopId'], false),
  sop_share: tool(['sopId', 'access', 'allowEmbed', 'allowDownload'], ['sopId', 'access'], false),
  sop_upload: tool(['sopId', 'replace'], ['sopId'], false),
  doc_list: tool(['query', 'limit', 'categoryId'], [], true),
  doc_get: tool(['articleId'], ['articleId'], true),
  doc_get_recording_context: tool(['articleId', 'videoId', 'sopId'], [], true),
  doc_create_article: tool(['videoId', 'sopId', 'types', 'title'], [], false),
  doc_create_draft: tool(['title', 'description', 'categoryId', 'types', 'topics'], ['title'], false),
  doc_save_draft: tool(['articleId', 'expectedRevision', 'topics', 'title'], ['articleId', 'expectedRevision', 'topics'], false),
  doc_insert_screenshot: tool(['articleId', 'expectedRevision', 'timeMs', 'momentId', 'topic', 'after', 'crop', 'caption', 'alt'], ['articleId', 'expectedRevision'], false),
  doc_export: tool(['articleId', 'format', 'language'], ['articleId', 'format'], true),
  doc_translate: tool(['articleId', 'language', 'all'], ['articleId', 'language'], true),
  doc_save_translation: tool(['articleId', 'language', 'strings', 'summary', 'expectedRevision', 'publish'], ['articleId', 'language', 'strings'], false),
  doc_list_categories: tool([], [], true),
  doc_create_category: tool(['name', 'description', 'icon', 'parentId', 'visibility'], ['name'], false),
  doc_update_category: tool(['categoryId', 'name', 'slug', 'description', 'icon', 'visibility'], ['categoryId'], false),
  doc_move_article: tool(['articleId', 'categoryId', 'index'], ['articleId', 'categoryId'], false),
  doc_get_help_centre: tool([], [], true),
  doc_update_help_centre: tool(['name', 'slug', 'tagline', 'brandColor', 'visibility', 'live', 'headerLinks', 'languages'], [], false),
  list_bug_report_formats: tool([], [], true),
  bug_get_recording_context: tool(['reportId', 'videoId'], [], true),
  get_video_diagnostics: tool(['videoId', 'kinds', 'level', 'failedOnly', 'from_ms', 'to_ms', 'limit', 'offset'], ['videoId'], true),
  bug_save_report: tool(['reportId', 'videoId', 'formatId', 'title', 'fields', 'steps', 'ready', 'overwrite'], [], false),
  // The media shelf, voiceover and social presets.
  media_list: tool(['kind', 'view', 'search', 'limit'], [], true),
  media_upload_url: tool(['contentType', 'sizeBytes'], ['contentType', 'sizeBytes'], false),
  media_finish_upload: tool(['storageId', 'name', 'durationMs', 'width', 'height'], ['storageId'], false),
  media_search_gifs: tool(['query', 'offset'], [], true),
  voiceover_list_voices: tool([], [], true),
  voiceover_generate: tool(['videoId', 'script', 'startMs', 'endMs', 'provider', 'voice', 'speed'], [], false),
  voiceover_status: tool(['jobId'], [], true),
  voiceover_regenerate_line: tool(['jobId', 'lineIndex', 'text', 'provider', 'voice', 'speed'], ['jobId', 'lineIndex'], false),
  captions_style: tool([...VIDEO_AND_VERSION, 'preset', 'burnIn', 'position', 'lines', 'wordsPerLine', 'font', 'weight', 'fontScale', 'textColor', 'highlightColor', 'backgroundColor', 'outlineColor', 'outlineWidth', 'shadow', 'safeArea', 'createFromTranscript'], ['videoId'], false),
  timeline_apply_preset: tool([...EDIT, 'kind', 'preset', 'itemId', 'cutId', 'durationMs', 'id', 'trackId', 'startMs', 'endMs', 'text', 'x', 'y', 'motion', 'captions', 'title', 'name'], ['videoId', 'kind', 'preset'], false),
  timeline_add_sticker: tool([...EDIT, 'id', 'trackId', 'sticker', 'emoji', 'startMs', 'endMs', 'x', 'y', 'size', 'color', 'rotation', 'motion', 'animationIn', 'animationOut'], ['videoId', 'startMs', 'endMs'], false),
  template_save: tool([...VIDEO_AND_VERSION, 'name'], ['videoId', 'name'], false),
  template_list: tool([], [], true),
  template_apply: tool(['videoId', 'templateId', 'name'], ['templateId', 'videoId'], false),
};

/** Listed only while the signed-in account's site has GIF search and AI voiceover. */
export const ACCOUNT_GATED_TOOLS = ['media_search_gifs', 'voiceover_list_voices', 'voiceover_generate', 'voiceover_status', 'voiceover_regenerate_line'];

/** Every tool of the catalogue, in its order. */
export const EVERY_TOOL = Object.keys(TOOL_SCHEMAS);

/** The tools listed while no account is signed in. */
export const ALL_TOOLS = EVERY_TOOL.filter((name) => !ACCOUNT_GATED_TOOLS.includes(name));

/** Checks a tools/list answer against the table: names in order, then each one's schema and hint. */
export function assertToolList(assert, tools, expected, what) {
  assert.deepEqual(tools.map((entry) => entry.name), expected, what);
  for (const entry of tools) {
    const schema = TOOL_SCHEMAS[entry.name];
    // The endpoint writes object members in name order; a schema's properties have no order of their own.
    assert.deepEqual(Object.keys(entry.inputSchema.properties).sort(), [...schema.properties].sort(), entry.name);
    assert.deepEqual(entry.inputSchema.required, schema.required, entry.name);
    assert.equal(entry.annotations.readOnlyHint, schema.readOnlyHint, entry.name);
  }
}
