/*
 * Serves the screenshot editor: opening its window, reading a screenshot and its edit, writing
 * document and picture back, and exporting a copy. Functions that read or write a screenshot first
 * pass the caller's path through check_screenshot_path and then work with the checked result.
 * Pictures arrive as raw request bodies, so the values that go with them travel in percent-encoded
 * headers. A written picture also updates the capture stack and is announced by an event.
 */
#include "app/commands/screenshot_editor_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/dispatch/request_helpers.h"
#include "app/startup/application.h"
#include "app/windows/capture_stack_window.h"
#include "app/windows/screenshot_editor_window.h"
#include "common/whole_file.h"
#include "recording/capture_services.h"
#include "screenshots/editor/edit_files.h"
#include "screenshots/editor/screenshot_export.h"
#include "screenshots/files/screenshot_path.h"
#include "screenshots/screenshot_dir.h"
#include "screenshots/stack/edited_capture.h"

#include <optional>
#include <string>
#include <utility>

namespace vantorix::app::commands {
namespace {

using common::Result;
using screenshots::ScreenshotDir;

// These names are used twice, once where a function reads the header and once in the row's
// reads_headers list. A header added to a function has to be added to its row as well.
constexpr std::string_view kPathHeader = "x-path";
constexpr std::string_view kFileNameHeader = "x-file-name";
constexpr std::string_view kFormatHeader = "x-format";
constexpr std::string_view kDialogHeader = "x-dialog";
// Compared with the decoded header as a whole, so a value such as "true" does not ask.
constexpr std::string_view kAskWhere = "1";

Result<void> open_editor(Application& app, const ScreenshotDir& dir, std::string path) {
  return open_screenshot_editor(app, dir.path, path);
}

Result<screenshots::ScreenshotEdit> read_edit(const ScreenshotDir& dir, std::string path) {
  // Reading uses the checked path and not the string from the caller; a refused path returns here,
  // before any file is opened.
  auto screenshot = screenshots::check_screenshot_path(dir.path, path);
  if (!screenshot) return screenshot.error();
  return screenshots::read_screenshot_edit(*screenshot);
}

Result<RawBytes> read_file(const ScreenshotDir& dir, std::string path) {
  auto screenshot = screenshots::check_screenshot_path(dir.path, path);
  if (!screenshot) return screenshot.error();
  auto bytes = common::read_whole_file(*screenshot);
  if (!bytes) return bytes.error();
  // The bytes are moved out of the Result, which avoids copying a whole picture. The RawBytes type
  // goes together with byte_reply on the command's row.
  return RawBytes{*std::move(bytes)};
}

// An absent document is passed on as an empty optional, which is distinct from an empty string.
Result<void> write_document(const ScreenshotDir& dir, std::string path, std::optional<std::string> document) {
  auto screenshot = screenshots::check_screenshot_path(dir.path, path);
  if (!screenshot) return screenshot.error();
  return screenshots::write_screenshot_document(*screenshot, document);
}

// Header, path and body are checked in turn before the write, so a request that fails a check
// leaves the existing picture as it was.
Result<screenshots::SavedScreenshot> write_edit(Application& app, const ScreenshotDir& dir, CommandRequest& request) {
  auto path = percent_decoded_header(request.headers, kPathHeader);
  if (!path) return path.error();
  auto screenshot = screenshots::check_screenshot_path(dir.path, *path);
  if (!screenshot) return screenshot.error();
  auto body = require_image_body(request.payload);
  if (!body) return body.error();
  auto saved = screenshots::write_screenshot_edit(*screenshot, *body);
  if (!saved) return saved.error();
  // The picture is written: the stack's bookkeeping can only fail quietly from here on.
  if (auto* stack = app.states().find<screenshots::CaptureStack>()) {
    if (auto desktop = CaptureStackDesktop::of(app)) screenshots::resize_edited_captures(*stack, *desktop, *saved);
  }
  // Sent after the stack was given the new size, and also when there is no stack or desktop to
  // update. A failed write returns earlier and sends nothing.
  emit_screenshot_edited(app, *saved);
  return saved;
}

Result<std::optional<std::string>> export_picture(const ScreenshotDir& dir, const recording::CaptureServices& services,
                                                  CommandRequest& request) {
  // Format and file name are required: if either header cannot be read, the export ends with that
  // error before the body is looked at.
  auto format = percent_decoded_header(request.headers, kFormatHeader);
  if (!format) return format.error();
  auto name = percent_decoded_header(request.headers, kFileNameHeader);
  if (!name) return name.error();
  // A missing dialog header saves without asking.
  const auto dialog = percent_decoded_header(request.headers, kDialogHeader);
  auto body = require_image_body(request.payload);
  if (!body) return body.error();
  // The dialog choice is true for a header of "1" and false for "0", for a missing header and for
  // one that cannot be decoded. The screenshot folder is passed as the panel's folder, not as a
  // path to check, since the picture comes from the request body.
  return screenshots::export_screenshot(*services.dialogs, {.name = *std::move(name),
                                                            .format = screenshots::export_format(*format),
                                                            .asks_where = dialog && *dialog == kAskWhere,
                                                            .bytes = *body,
                                                            .panel_folder = dir.path});
}

}  // namespace

std::vector<CommandSpec> screenshot_editor_commands() {
  constexpr auto folder = state<ScreenshotDir>("ScreenshotDir");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("open_screenshot_editor", &open_editor, application, folder, arg<std::string>("path")));
  rows.push_back(in_place("read_screenshot_edit", &read_edit, folder, arg<std::string>("path")));
  rows.push_back(in_place("read_screenshot_file", &read_file, folder, arg<std::string>("path")).byte_reply());
  rows.push_back(in_place("write_screenshot_document", &write_document, folder, arg<std::string>("path"),
                          optional_arg<std::string>("document")));
  // The function takes the raw request because the picture is the body itself; the path has to
  // come by header for that reason.
  rows.push_back(
      in_place("write_screenshot_edit", &write_edit, application, folder, raw_request).reads_headers({kPathHeader}));
  // Runs as blocking work, since an export may have to ask the user where to save.
  rows.push_back(
      task("export_screenshot", &export_picture, folder, service<recording::CaptureServices>("CaptureServices"),
           raw_request)
          .reads_headers({kFormatHeader, kFileNameHeader, kDialogHeader})
          .blocking());
  return rows;
}

}  // namespace vantorix::app::commands
