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
