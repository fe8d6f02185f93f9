/*
 * Holds the application's command table against a contract written by hand, one text line for each
 * command. contract_of renders a CommandSpec in the same notation as those lines, so a difference
 * in name, run kind, states, arguments, headers or reply kind shows up as a plain string mismatch.
 * The tests check the size of the contract itself, then compare table and contract by name in both
 * directions, and last check that the rows have handlers. A change to a command's signature
 * therefore needs the same change in kContract, and adding or removing a command also needs new
 * totals.
 */
#include "app/commands/application_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantorix::app::commands {
namespace {

// Every application command as the interface's contract gives it: name, where it runs, its state
// objects {…}, its keyed arguments (…) in reading order ("?" marks an optional one), the headers
// of a raw body, and "bytes" for a byte reply. Written out of the contract, not out of the code.
const std::vector<std::string> kContract = {
    // App shell, windows and IPC
    "platform_info in place",
    "show_main in place (projectId?: text)",
    "hide_main in place",
    "window_exists in place (label: text)",
    "hide_recorder in place",
    "show_camera_preview in place (deviceId?: text)",
    "hide_camera_preview in place",
    "open_window_picker in place",
    "list_microphones in place",
    "sound_capture_status in place",
    "open_area_picker in place {AreaPicker} (current?: AreaSelection, purpose?: text, remembered?: boolean)",
    "area_selected in place {AreaPicker} (x: number, y: number, width: number, height: number, "
    "pixelWidth?: unsigned 32-bit, pixelHeight?: unsigned 32-bit)",
    "close_area_picker in place {AreaPicker}",
    "open_privacy_settings in place (pane: text)",
    "restart_app in place {Recorder}",
    "get_shortcuts in place {Shortcuts}",
    "save_shortcuts in place {Shortcuts} (settings: ShortcutSettings)",
    "suspend_shortcuts in place {Shortcuts} (suspended: boolean)",
    "take_desktop_link in place {PendingDesktopLink}",
    "update_status in place {Updates}",
    "check_for_update task",
    "restart_to_update task",
    // Stored settings
    "get_capture_prefs in place {CapturePrefsStore}",
    "update_capture_prefs in place {CapturePrefsStore} (patch: CapturePrefsPatch)",
    // Recording
    "show_recorder in place (mode?: text)",
    "list_displays task",
    "list_windows task {WindowPreviewsDir}",
    "screen_permission task",
    "request_screen_permission task",
    "area_snap_targets task",
    "start_recording task {Library, Recorder, KeystrokeSettingsState} (options: StartOptions)",
    "recording_state in place {Recorder}",
    "stop_recording task {Library, Recorder}",
    "pause_recording task {Recorder}",
    "resume_recording task {Recorder}",
    "discard_recording task {Library, Recorder}",
    "finish_quick_recording task {Library} (id: text, name: text)",
    "copy_file task {Library} (path: text)",
    "save_file_as task {Library} (path: text, suggested?: text)",
    "set_recorder_compact in place (compact: boolean)",
    "set_recorder_size in place (width: number, height: number)",
    "show_teleprompter in place (focus: boolean)",
    "hide_teleprompter in place",
    "show_countdown in place (source?: CaptureSource, seconds: unsigned 32-bit)",
    "hide_countdown in place",
    "keystroke_settings in place {KeystrokeSettingsState}",
    "save_keystroke_settings in place {KeystrokeSettingsState} (settings: KeystrokeSettings)",
    // Project library, import, versions and export
    "library_dir in place {Library}",
    "list_projects task {Library}",
    "get_project in place {Library} (id: text)",
    "rename_project in place {Library} (id: text, title: text)",
    "set_project_description in place {Library} (id: text, description: text)",
    "save_project_script in place {Library} (id: text, script?: any JSON)",
    "delete_project in place {Library} (id: text)",
    "save_project_edits in place {Library} (id: text, editState: any JSON, zoomEffects: array of JSON values, "
    "baseRevision?: unsigned 64-bit, overwrite?: boolean)",
    "begin_publish in place {Library} (id: text, editRevision: unsigned 64-bit, versionId?: text)",
    "fail_publish in place {Library} (id: text, editRevision: unsigned 64-bit, message: text, versionId?: text)",
    "finish_publish in place {Library} raw [x-project-id, x-edit-revision, x-duration-ms, x-mime-type, "
    "x-audio-ranges, x-version-id]",
    "write_project_file in place {Library} raw [x-project-id, x-file-name, x-version-id]",
    "create_versions in place {Library} (id: text, versions: array of NewVersion)",
    "update_version in place {Library} (id: text, versionId: text, patch: any JSON)",
    "set_default_version in place {Library} (id: text, versionId: text)",
    "delete_version in place {Library} (id: text, versionId: text)",
    "save_version_edits in place {Library} (id: text, versionId: text, editState: any JSON, "
    "zoomEffects: array of JSON values, baseRevision?: unsigned 64-bit, overwrite?: boolean)",
    "set_export_busy in place {ExportState} (busy: boolean)",
    "save_export in place {Library} raw [x-project-id, x-file-name]",
    "choose_export_folder task {ExportState}",
    "save_export_to_folder in place {ExportState} raw [x-folder, x-file-name]",
    "begin_export_encoding task {ExportEncodings} (format: text, width: unsigned 64-bit, height: unsigned 64-bit, "
    "fps: unsigned 64-bit, videoBitrate: unsigned 64-bit, audioBitrate: unsigned 64-bit)",
    "add_export_frame task {ExportEncodings} raw [x-encoding-id, x-frame-index, x-key-frame]",
    "add_export_audio task {ExportEncodings} raw [x-encoding-id, x-chunk-index]",
    "finish_export_encoding task {ExportEncodings} (id: text) bytes",
    "cancel_export_encoding in place {ExportEncodings} (id: text)",
    "open_export_recording task {ExportEncodings} (id: text, path: text, layer?: text)",
    "add_export_layer task {ExportEncodings} raw [x-encoding-id, x-layer-index]",
    "add_export_composed_frame task {ExportEncodings} (id: text, index: unsigned 64-bit, keyFrame: boolean, "
    "sourceUs: unsigned 64-bit, underLayer: unsigned 64-bit, placement: PicturePlacement, overLayer?: unsigned 64-bit, "
    "camera?: PicturePlacement, cameraShadow?: unsigned 64-bit)",
    "add_export_overlay task {ExportEncodings} raw [x-encoding-id, x-layer-index, x-layer-x, x-layer-y, x-layer-width, "
    "x-layer-height, x-layer-kind]",
    "append_camera_chunk in place {Library} raw [x-project-id, x-file-name, x-offset]",
    "finish_camera_layer in place {Library} (id: text, name: text, size: unsigned 64-bit)",
    "drop_camera_layer in place {Library} (id: text, reason?: text)",
    "get_caption_track in place {Library} (id: text)",
    "save_caption_track in place {Library} (id: text, track?: any JSON)",
    "import_video task {Library, ImportState} (request: LocalImport)",
    "pick_video_file task {ImportState} (title?: text)",
    "list_cloud_videos task {Cloud}",
    "import_cloud_video task {Library, Cloud} (videoId: text)",
    "enhance_call task {Library, Cloud} (id: text, call: text, args?: any JSON)",
    // Screenshots, capture stack, scroll capture and text recognition
    "take_screenshot task {ScreenshotDir} (source?: CaptureSource, name: text)",
    "list_screenshots task {ScreenshotDir}",
    "copy_screenshot in place {ScreenshotDir} (path: text)",
    "save_screenshot task {ScreenshotDir} (path: text)",
    "rename_screenshot in place {ScreenshotDir} (path: text, title: text)",
    "delete_screenshot in place {ScreenshotDir} (path: text)",
    "open_screenshot_editor in place {ScreenshotDir} (path: text)",
    "read_screenshot_edit in place {ScreenshotDir} (path: text)",
    "read_screenshot_file in place {ScreenshotDir} (path: text) bytes",
    "write_screenshot_document in place {ScreenshotDir} (path: text, document?: text)",
    "write_screenshot_edit in place {ScreenshotDir} raw [x-path]",
    "export_screenshot task {ScreenshotDir} raw [x-format, x-file-name, x-dialog]",
    "start_scroll_capture in place {ScrollCaptureState} (source: CaptureSource)",
    "set_scroll_auto in place {ScrollCaptureState} (enabled: boolean)",
    "finish_scroll_capture task {ScrollCaptureState, ScreenshotDir} (name: text)",
    "cancel_scroll_capture in place {ScrollCaptureState}",
    "capture_stack_view in place {CaptureStack}",
    "set_capture_stack_size in place {CaptureStack} (height: number)",
    "set_capture_stack_collapsed in place {CaptureStack} (collapsed: boolean)",
    "close_capture_card in place {CaptureStack} (id: text)",
    "pin_capture_card in place {CaptureStack} (id: text, pinned: boolean)",
    "capture_gif_ready in place {CaptureStack, Library} (id: text, path?: text)",
    "capture_stack_settings in place {CaptureStack}",
    "save_capture_stack_settings in place {CaptureStack} (settings: StackSettings)",
    "recent_captures in place",
    "reopen_capture in place (id: text)",
    "drag_capture task {CaptureStack} (id: text)",
    "show_recording_card in place {Library} (projectId: text, path: text, kind: text)",
    "show_project_card in place {Library} (projectId: text)",
    "capture_text in place",
    "text_capture_result in place {TextCaptureState}",
    "copy_text in place (text: text)",
    "open_barcode_link in place (url: text)",
    "close_text_toast in place",
    "recognize_text task {ScreenshotDir, Library} (path: text)",
    "recognize_text_bytes task raw []",
    // SOP capture and guides
    "sop_capture_state in place {SopCapture}",
    "start_sop_capture in place (withoutAccessibility?: boolean)",
    "request_sop_accessibility in place",
    "request_sop_input_monitoring in place",
    "pause_sop_capture in place {SopCapture} (paused: boolean)",
    "delete_last_sop_step in place {SopCapture}",
    "finish_sop_capture task",
    "discard_sop_capture task",
    "sop_settings in place {SopCapture}",
    "save_sop_settings in place {SopCapture} (settings: SopSettings)",
    "list_sop_drafts in place {Library}",
    "get_sop_draft in place {Library} (id: text)",
    "save_sop_document in place {Library} (id: text, document: any JSON, baseRevision?: unsigned 64-bit, "
    "overwrite?: boolean)",
    "write_sop_asset in place {Library} raw [sop-id, asset-id]",
    "read_sop_asset in place {Library} (id: text, assetId: text) bytes",
    "delete_sop_draft in place {Library} (id: text)",
    "editor_sop_call task {Cloud} (call: text, args?: any JSON)",
    "editor_sop_frame task {Cloud} raw [x-sop-id, x-width, x-height, x-role]",
    // Transcription
    "transcription_settings in place {Transcriber}",
    "save_transcription_settings in place {Transcriber} (settings: TranscriptionSettings)",
    "get_transcript in place {Library} (id: text)",
    "start_transcription in place {Library} (id: text)",
    "auto_transcribe in place {Library, Transcriber} (id: text)",
    "cancel_transcription in place {Transcriber} (id: text)",
    "write_transcription_audio in place {Library} raw [x-project-id]",
    // Cloud account and backend client
    "get_settings in place {Cloud}",
    "save_settings in place {Cloud} (settings: Settings)",
    "account in place {Cloud}",
    "sign_in task {Cloud}",
    "refresh_account task {Cloud}",
    "sign_out task",
    "cloud_token task {Cloud} (force: boolean)",
    "set_active_tenant task {Cloud} (orgId?: text)",
    "auth_token_ready in place {Cloud} (reply: TokenReply)",
    // Cloud sharing, publishing and sync
    "upload_published task {Library, Cloud} (options: UploadOptions)",
    "upload_export task {Library, Cloud} (options: ExportUploadOptions)",
    "sync_project task {Library, Cloud} (options: SyncOptions)",
    "cloud_video_settings task {Library, Cloud} (id: text)",
    "update_cloud_video task {Library, Cloud} (id: text, change: CloudVideoChange)",
    "upload_cloud_thumbnail task {Library, Cloud} (id: text)",
    "upload_screenshot task {Cloud, ScreenshotDir} (path: text, width?: unsigned 32-bit, height?: unsigned 32-bit)",
    "save_cloud_screenshot in place {Cloud, ScreenshotDir} raw [x-title, x-share-url]",
    "cloud_screenshot_image task {Cloud} (screenshotId: text) bytes",
    "save_export_file task raw [x-file-name]",
    "sop_cloud_link in place {Library, Cloud} (id: text)",
    "sop_cloud_begin task {Library, Cloud} (id: text, title: text)",
    "sop_cloud_asset task {Library, Cloud} (id: text, assetId: text)",
    "sop_cloud_save task {Library, Cloud} (id: text, document: any JSON, force?: boolean, fingerprint?: text)",
    "sop_site_status task {Cloud}",
    "cloud_sop_image task {Cloud} (sopId: text, url: text) bytes",
    // AI agents and local MCP server
    "local_mcp_status in place {LocalMcpState}",
    "save_local_mcp_settings in place {LocalMcpState} (settings: LocalMcpSettings)",
    "create_local_mcp_token in place {LocalMcpState} (name: text, access?: text, permissions?: Permissions)",
    "rotate_local_mcp_token in place {LocalMcpState} (id: text)",
    "set_local_mcp_token_permissions in place {LocalMcpState} (id: text, permissions: Permissions)",
    "revoke_local_mcp_token in place {LocalMcpState} (id: text)",
    "local_mcp_host_ready in place {LocalMcpState}",
    "local_mcp_respond in place {LocalMcpState} raw [x-request-id]",
    "agent_save_edits in place {Library} (id: text, expectedRevision: unsigned 64-bit, editState: any JSON, "
    "zoomEffects: array of JSON values, summary: text, versionId?: text)",
    "agent_history in place {Library} (id: text, versionId?: text)",
    "agent_undo in place {Library} (id: text, versionId?: text)",
    "agent_restore in place {Library} (id: text, snapshotId: text, expectedRevision?: unsigned 64-bit, "
    "versionId?: text)",
    "agent_create_sop in place {Library}",
    "agent_save_sop in place {Library} (id: text, document: any JSON, expectedRevision?: unsigned 64-bit, "
    "summary: text)",
    "agent_delete_sop in place {Library} (id: text)",
    "write_sop_export in place {Library} (id: text, fileName: text, contents: text)",
    "write_sop_export_file in place {Library} raw [sop-id, file-name]",
    "read_sop_import_file in place {LocalMcpState} (path: text)",
    "write_doc_export task {Library, DocExportImages} (fileName: text, images?: text, entries: array of DocExportEntry)",
    "media_cloud_call task {Cloud} (call: text, args?: any JSON)",
    "bug_cloud_call task {Cloud} (call: text, args?: any JSON)",
    "doc_cloud_call task {Cloud} (call: text, args?: any JSON)",
    "doc_fetch_image task {Cloud} (url: text) bytes",
    "doc_export_images task {Cloud, DocExportImages} (urls: array of text)",
    "release_doc_export_images task {DocExportImages} (batchId: text)",
};

// Joins the parts with a comma and a space, so "a" and "b" give "a, b" and an empty list gives an
// empty text. The separator depends on whether anything has been written yet, not on the position
// of the part. The parentheses around the conditional are needed: without them + would bind to the
// ", " branch alone, the first part would be replaced by the empty text, and the result would stay
// empty for every list.
std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

// A row as the contract above writes it. The application handle, the calling window and the
// platform services of this build are no part of the contract.
std::string contract_of(const CommandSpec& row) {
  // States and keyed arguments are collected apart because the contract writes them in separate
  // groups. Order within each group is kept and so is compared, but how the two groups are
  // interleaved in the handler's parameters is lost. A handler that takes its Library before or
  // after its id gives the same line.
  std::vector<std::string> states;
  std::vector<std::string> values;
  // The body is only noted here and written after the loop, since the notation puts it behind the
  // states and the keyed arguments wherever the parameter stands in the row.
  bool has_raw_body = false;
  for (const ArgumentInfo& argument : row.arguments) {
    switch (argument.kind) {
      // For a state the key alone is kept, and it has to equal the name the contract writes
      // between braces, such as Library or CaptureStack. No type is added, unlike for the keyed
      // arguments below.
      case ArgumentKind::State:
        states.emplace_back(argument.key);
        break;
      // The type text is part of the line, so changing an argument from "unsigned 32-bit" to
      // "unsigned 64-bit" fails the comparison even when its key stays the same.
      case ArgumentKind::Required:
        values.push_back(std::string(argument.key) + ": " + argument.type);
        break;
      // The question mark belongs to the key and stands before the colon. An optional projectId of
      // type text becomes "projectId?: text", so making a required argument optional, or the
      // reverse, also changes the line.
      case ArgumentKind::Optional:
        values.push_back(std::string(argument.key) + "?: " + argument.type);
        break;
      // The raw request argument carries nothing to print itself. The header names come from
      // row.headers and are added once the loop is done.
      case ArgumentKind::RawRequest:
        has_raw_body = true;
        break;
      // These kinds are listed by name instead of under a default, so that a compiler which checks
      // switches over enumerations can point here when a new kind is added. Until such a kind gets
      // a case it would leave no trace in the line.
      case ArgumentKind::ApplicationHandle:
      case ArgumentKind::CallingWindow:
      case ArgumentKind::Service:
        break;
    }
  }
  // The parts are appended in the fixed order of the notation: name, run kind, states, keyed
  // arguments, raw headers, byte reply. For upload_cloud_thumbnail, which has two states and one
  // required argument, this builds "upload_cloud_thumbnail task", then " {Library, Cloud}", then "
  // (id: text)". Each part brings its own leading space, so a part that is left out leaves no
  // double space behind. Any run kind other than InPlace is written as a task.
  std::string text = std::string(row.name) + (row.runs == Runs::InPlace ? " in place" : " task");
  // Empty groups are dropped together with their brackets, which is why a command without states
  // or arguments, such as hide_main, is just its name and run kind.
  if (!states.empty()) text += " {" + joined(states) + "}";
  if (!values.empty()) text += " (" + joined(values) + ")";
  // This tests the flag and not whether there are headers, because a raw body without headers
  // still has to show. recognize_text_bytes has none and gives "recognize_text_bytes task raw []".
  // In the other direction, headers are printed only for a row that takes a raw request.
  if (has_raw_body) {
    // The headers are copied into a vector of strings because joined takes nothing else. They keep
    // the order of the row, so a reordered header list no longer matches the contract.
    text += " raw [" + joined(std::vector<std::string>(row.headers.begin(), row.headers.end())) + "]";
  }
  // The byte reply comes last, after a raw body if there is one, as in "doc_fetch_image task
  // {Cloud} (url: text) bytes".
  if (row.is_byte_reply) text += " bytes";
  return text;
}

// Guards the contract list itself, without looking at the table. Long entries are split over
// several adjacent string literals, which the language joins, so a comma forgotten after an entry
// would silently merge it with the next one. Two merged entries lower the size by one, from 198 to
// 197, and this test then points at the list instead of at the commands.
TEST(CommandTable, ContractListsTheNumbersOfCommandsOfEachKind) {
  // The space before "in place" ties the match to the run kind, which follows the name. With 130
  // such lines out of 198, the remaining 68 are tasks. Moving a command from one kind to the other
  // changes this total while the size stays the same.
  const auto in_place = std::ranges::count_if(
      kContract, [](const std::string& line) { return line.find(" in place") != std::string::npos; });
  EXPECT_EQ(kContract.size(), 198u);
  EXPECT_EQ(in_place, 130);
}

// Compares in both directions: the loop over the contract finds missing and differing commands,
// and the last loop finds commands that the contract does not have. The checks here do not stop
// the test, so a single run reports every difference.
TEST(CommandTable, HasEveryCommandOfTheContractWithItsKindAndArgumentsAndNoOther) {
  // Keyed by command name, with the rendered line as the value, so the order of the rows in the
  // table does not matter to the comparison.
  std::map<std::string, std::string> table;
  for (const CommandSpec& row : application_commands()) {
    // When the name is already in the map, emplace inserts nothing and returns false as its second
    // value. The first row is then the one compared with the contract below, and the later one is
    // reported here as a duplicate.
    EXPECT_TRUE(table.emplace(std::string(row.name), contract_of(row)).second) << row.name << " is listed twice";
  }
  std::set<std::string> expected_names;
  for (const std::string& line : kContract) {
    // The name is whatever stands before the first space, which works because a run kind follows
    // the name in the contract lines. "sign_in task {Cloud}" gives "sign_in".
    const std::string name = line.substr(0, line.find(' '));
    // Recorded before the lookup, so the set holds the whole contract by the time the last loop
    // uses it, including names the table lacks.
    expected_names.insert(name);
    auto found = table.find(name);
    if (found == table.end()) {
      ADD_FAILURE() << name << " is missing from the table";
      // Needed because ADD_FAILURE records the failure and carries on. Without it the comparison
      // below would read through the end iterator.
      continue;
    }
    // Compares the whole line, so spacing, argument order and type names must agree exactly. On a
    // mismatch the failure prints both lines, which shows the part that differs.
    EXPECT_EQ(found->second, line);
  }
  // This loop looks only at names, since the lines of known commands were compared above.
  for (const auto& [name, row] : table) EXPECT_TRUE(expected_names.contains(name)) << name << " is no command";
}

// contract_of does not look at the handler, so a row whose signature is right but which is not
// served would pass the comparison above. The name is printed because the expression alone would
// not tell which row failed.
TEST(CommandTable, EveryCommandHasItsHandler) {
  for (const CommandSpec& row : application_commands()) EXPECT_TRUE(row.is_served()) << row.name;
}

}  // namespace
}  // namespace vantorix::app::commands
