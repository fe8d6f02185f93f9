#include "app/commands/export_commands.h"

#include "app/commands/library_raw_body.h"
#include "app/dispatch/command_arguments.h"
#include "app/dispatch/command_binding.h"
#include "app/dispatch/request_helpers.h"
#include "app/startup/application.h"
#include "common/app_folders.h"
#include "library/export/export_files.h"
#include "library/export/export_state.h"
#include "library/export/raw_body_request.h"
#include "library/export/save_export_file.h"
#include "library/project/library.h"

#include <optional>
#include <string>

namespace vantorix::app::commands {
namespace {

using common::Result;
using library::ExportState;
using library::Library;

constexpr std::string_view kExportStateName = "ExportState";

void set_export_busy(ExportState& exports, bool busy) { exports.set_busy(busy); }

auto save_export_to_folder(const ExportState& exports, CommandRequest& request) {
  return library::save_export_to_folder(exports, library_raw_body(request, HeaderText::PercentDecoded));
}

auto save_export(const Library& library, CommandRequest& request) {
  return library::save_export(library, library_raw_body(request, HeaderText::AsSent));
}

// The save panel belongs to the export state, which the command table does not list for this
// command; it is reached through the application.
Result<std::optional<std::string>> save_export_file(Application& app, std::string_view window,
                                                    CommandRequest& request) {
  if (auto caller = require_main_window(window); !caller) return caller.error();
  auto name = percent_decoded_header(request.headers, library::kFileNameHeader);
  if (!name) return name.error();
  auto cleaned = library::clean_export_file_name(*name);
  if (!cleaned) return cleaned.error();
  auto body = require_image_body(request.payload);
  if (!body) return body.error();
  auto exports = read_state<ExportState>(app.states(), request, kExportStateName);
  if (!exports) return exports.error();
  return library::save_export_file((*exports)->dialogs(), common::home_folder(), *cleaned, *body);
}

}  // namespace

std::vector<CommandSpec> export_commands() {
  constexpr auto exports = state<ExportState>(kExportStateName);
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("set_export_busy", &set_export_busy, exports, arg<bool>("busy")));
  rows.push_back(task("choose_export_folder", &library::choose_export_folder, exports).blocking());
  rows.push_back(in_place("save_export_to_folder", &save_export_to_folder, exports, raw_request)
                     .reads_headers({library::kFolderHeader, library::kFileNameHeader}));
  rows.push_back(in_place("save_export", &save_export, state<Library>("Library"), raw_request)
                     .reads_headers({library::kProjectIdHeader, library::kFileNameHeader}));
  rows.push_back(task("save_export_file", &save_export_file, application, calling_window, raw_request)
                     .blocking()
                     .reads_headers({library::kFileNameHeader}));
  return rows;
}

}  // namespace vantorix::app::commands
