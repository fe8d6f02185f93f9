/*
 * Builds the list of grants that the permission authority is resolved from when the context is
 * assembled. Each entry ties window labels, and in one case page addresses, to command names and a
 * mask of shell permissions. Several commands stand in more than one entry, because a window
 * outside the first entry needs its own grant even for a command listed there. Renaming a command
 * or a window label therefore means changing each entry that names it.
 */
#include "context/permission_authority.h"

#include "context/deployment.h"

// The capabilities fixed at build time: which windows and pages may call which commands and
// shell facilities. A command that no capability grants can be called from nowhere.
namespace vantorix::context {
namespace {

// Turns a permission into a plain number, so that several can be joined with | into the one mask
// an entry carries; 0 stands for no shell permission.
constexpr unsigned bits(ShellPermission permission) { return static_cast<unsigned>(permission); }

}  // namespace

// Returns a new list on each call. The values of an entry go by position: name, window labels, a
// flag that is true throughout, page address patterns, command names, permission mask. A command
// name that no manifest knows makes the assembly of the context throw, so a misspelling here stops
// start-up.
std::vector<Capability> fixed_capabilities() {
  std::vector<Capability> capabilities;
  // The broadest grant: each command here is open to all seven windows, so one meant for `main`
  // alone belongs in the next entry. No other entry grants CloseOwnWindow.
  capabilities.push_back(Capability{
      "desktop-windows",
      {"camera-preview", "countdown", "main", "recorder", "screenshot-editor", "scroll-capture", "window-picker"},
      true,
      {},
      {
      "account", "append_camera_chunk", "auto_transcribe", "begin_publish", "cancel_scroll_capture",
      "cancel_transcription", "capture_stack_settings", "capture_text", "check_for_update",
      "choose_export_folder", "cloud_screenshot_image", "cloud_sop_image", "cloud_token",
      "cloud_video_settings", "copy_file", "copy_screenshot", "copy_text", "create_versions",
      "delete_last_sop_step", "delete_project", "delete_screenshot", "delete_sop_draft", "delete_version",
      "discard_recording", "discard_sop_capture", "drop_camera_layer", "editor_sop_call", "editor_sop_frame",
      "enhance_call", "export_screenshot", "fail_publish", "finish_camera_layer", "finish_publish",
      "finish_quick_recording", "finish_scroll_capture", "finish_sop_capture", "get_caption_track",
      "get_capture_prefs", "get_project", "get_settings", "get_shortcuts", "get_sop_draft", "get_transcript",
      "hide_camera_preview", "hide_countdown", "hide_main", "hide_recorder", "hide_teleprompter",
      "import_cloud_video", "import_video", "keystroke_settings", "library_dir", "list_cloud_videos",
      "list_displays", "list_microphones", "list_projects", "list_screenshots", "list_sop_drafts",
      "list_windows", "open_area_picker", "open_privacy_settings", "open_screenshot_editor",
      "open_window_picker", "pause_recording", "pause_sop_capture", "pick_video_file", "platform_info",
      "read_screenshot_edit", "read_screenshot_file", "read_sop_asset", "recent_captures", "recognize_text",
      "recognize_text_bytes", "recording_state", "refresh_account", "rename_project", "rename_screenshot",
      "reopen_capture", "request_screen_permission", "request_sop_accessibility",
      "request_sop_input_monitoring", "restart_app", "restart_to_update", "resume_recording",
      "save_caption_track", "save_capture_stack_settings", "save_cloud_screenshot", "save_export",
      "save_export_file", "save_export_to_folder", "save_file_as", "save_keystroke_settings",
      "save_project_edits", "save_project_script", "save_screenshot", "save_settings", "save_shortcuts",
      "save_sop_document", "save_sop_settings", "save_transcription_settings", "save_version_edits",
      "screen_permission", "set_active_tenant", "set_default_version", "set_export_busy",
      "set_project_description", "set_recorder_compact", "set_recorder_size", "set_scroll_auto",
      "show_camera_preview", "show_countdown", "show_main", "show_project_card", "show_recorder",
      "show_recording_card", "show_teleprompter", "sign_in", "sign_out", "sop_capture_state",
      "sop_cloud_asset", "sop_cloud_begin", "sop_cloud_link", "sop_cloud_save", "sop_settings",
      "sop_site_status", "start_recording", "start_scroll_capture", "start_sop_capture",
      "start_transcription", "stop_recording", "suspend_shortcuts", "sync_project", "take_desktop_link",
      "take_screenshot", "transcription_settings", "update_capture_prefs", "update_cloud_video",
      "update_status", "update_version", "upload_cloud_thumbnail", "upload_export", "upload_published",
      "upload_screenshot", "write_project_file", "write_screenshot_document", "write_screenshot_edit",
      "write_sop_asset", "write_transcription_audio"},
      bits(ShellPermission::CoreDefaults) | bits(ShellPermission::CloseOwnWindow) | bits(ShellPermission::StartDragging) | bits(ShellPermission::OpenerDefaults)});
  // `main` is also in the entry above, which already gives it shell permissions; this one adds
  // commands only, hence the mask of 0. None of these commands stands in another entry, so adding
  // a second label here would open all of them to that window.
  capabilities.push_back(Capability{
      "library-only",
      {"main"},
      true,
      {},
      {
      "agent_create_sop", "agent_delete_sop", "agent_history", "agent_restore", "agent_save_edits",
      "agent_save_sop", "agent_undo", "bug_cloud_call", "create_local_mcp_token", "doc_cloud_call",
      "doc_fetch_image", "local_mcp_host_ready", "local_mcp_respond", "local_mcp_status", "media_cloud_call",
      "read_sop_import_file", "revoke_local_mcp_token", "rotate_local_mcp_token", "save_local_mcp_settings",
      "set_local_mcp_token_permissions", "write_doc_export", "write_sop_export", "write_sop_export_file"},
      0});
  // This label is not in the first entry, so the commands both need, such as `copy_file` and
  // `show_main`, are repeated here. The ones for its own cards and size, such as
  // `pin_capture_card`, are granted nowhere else.
  capabilities.push_back(Capability{
      "capture-stack-window",
      {"capture-stack"},
      true,
      {},
      {
      "capture_gif_ready", "capture_stack_view", "close_capture_card", "copy_file", "copy_screenshot",
      "copy_text", "drag_capture", "get_project", "open_screenshot_editor", "pin_capture_card",
      "platform_info", "save_export", "save_file_as", "save_screenshot", "set_capture_stack_collapsed",
      "set_capture_stack_size", "show_main", "sign_in", "upload_published", "upload_screenshot"},
      bits(ShellPermission::CoreDefaults) | bits(ShellPermission::OpenerDefaults)});
  // Each of these commands is also in the first entry; this window gets just the capture controls
  // out of that long list, and StartDragging but not OpenerDefaults.
  capabilities.push_back(Capability{
      "sop-pill-window",
      {"sop-pill"},
      true,
      {},
      {
      "delete_last_sop_step", "discard_sop_capture", "finish_sop_capture", "open_privacy_settings",
      "pause_sop_capture", "request_sop_accessibility", "request_sop_input_monitoring", "sop_capture_state",
      "start_sop_capture"},
      bits(ShellPermission::CoreDefaults) | bits(ShellPermission::StartDragging)});
  // Two commands are enough here: `hide_teleprompter` and `save_project_script`.
  // `show_teleprompter` is granted only by the first entry.
  capabilities.push_back(Capability{
      "teleprompter-window",
      {"teleprompter"},
      true,
      {},
      {
      "hide_teleprompter", "save_project_script"},
      bits(ShellPermission::CoreDefaults) | bits(ShellPermission::StartDragging)});
  // The one label written as a pattern, for windows whose names share the beginning
  // `area-picker-`. `open_area_picker` is not granted here but in the first entry, while
  // `close_area_picker` is granted only here.
  capabilities.push_back(Capability{
      "area-pickers",
      {"area-picker-*"},
      true,
      {},
      {
      "area_selected", "area_snap_targets", "close_area_picker", "get_capture_prefs", "update_capture_prefs"},
      bits(ShellPermission::CoreDefaults)});
  // Of these four commands only `copy_text` is also granted elsewhere. The mask leaves out
  // OpenerDefaults and StartDragging.
  capabilities.push_back(Capability{
      "text-toast-window",
      {"text-toast"},
      true,
      {},
      {
      "close_text_toast", "copy_text", "open_barcode_link", "text_capture_result"},
      bits(ShellPermission::CoreDefaults)});
  // The only entry with page addresses, and the narrowest: its single command, `auth_token_ready`,
  // is in no other entry, and the mask of 0 grants no shell permission. A command added here would
  // be open to the web pages these patterns match.
  capabilities.push_back(Capability{
      "sign-in-window",
      {"vantorix-auth"},
      true,
      {std::string(kProductionWebUrl) + "/*", "http://localhost:3000/*"},
      {
      "auth_token_ready"},
      0});
  return capabilities;
}

}  // namespace vantorix::context
