/**
 * The desktop catalogue's built tools as tools/list must show them, in catalogue order: each
 * one's argument names, its required ones and whether it only reads.
 */
const VIDEO_AND_VERSION = ['videoId', 'versionId'];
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
};

export const ALL_TOOLS = Object.keys(TOOL_SCHEMAS);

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
