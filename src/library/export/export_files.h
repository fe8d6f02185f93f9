#pragma once

#include "common/result.h"
#include "library/export/export_state.h"
#include "library/export/raw_body_request.h"
#include "library/project/library.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kFolderHeader = "x-folder";
inline constexpr std::string_view kExportsFolderName = "exports";
inline constexpr std::string_view kExportIsEmpty = "The exported file is empty";
inline constexpr std::string_view kChooseFolderAgain = "Choose the folder again before saving to it";
inline constexpr std::string_view kNoFreeExportName =
    "That folder has no free name left for this file. Choose another folder.";
inline constexpr std::string_view kExportFolderPanelTitle = "Choose where to save the exports";
inline constexpr std::string_view kFolderPanelClosed = "The folder panel closed unexpectedly: ";
inline constexpr std::string_view kUnusableFolder = "Unusable folder: ";
inline constexpr std::string_view kFolderNotAvailable = "That folder is not available";

// The commands that store a finished export, which the interface renders and hands over whole as
// a raw request body. Each check comes before any file is touched, so a refused request leaves
// nothing behind. Replies are absolute paths as text (ill-formed UTF-8 replaced by U+FFFD).

// Saves into the project's `exports` folder (created, 0777 less the umask), replacing a file of
// that name there, since that folder is the application's own. Checks, in order: x-project-id,
// x-file-name, the export file-name rule, the raw body and that it is not empty, then that the
// project exists (read without the lock: the record is not changed). The body is written
// straight from the request, never copied. Thread-safe.
common::Result<std::string> save_export(const Library& library, const RawBodyRequest& request);

// Saves into a folder the user picked in this run (the headers decoded by the shell). Checks, in
// order: x-folder, x-file-name, the raw body and that it is not empty, the file-name rule, then
// that the folder (canonical, or as given when it no longer resolves) was chosen. In the user's
// own folder nothing is ever replaced: the file takes the first free name ("Demo 2.mp4" …),
// is created where nothing is, never through a link, and the save fails with kNoFreeExportName
// when every name is taken. A folder removed since it was chosen is a file error.
// Thread-safe.
common::Result<std::string> save_export_to_folder(const ExportState& exports, const RawBodyRequest& request);

// Shows the folder panel and remembers the folder the user picks, which is then the reply; none
// when the user cancels. Fails with kFolderPanelClosed or kUnusableFolder followed by the
// desktop's reason, or kFolderNotAvailable for a pick that is no existing folder. Blocks until
// the user answers: run it on the pool for blocking work.
common::Result<std::optional<std::string>> choose_export_folder(ExportState& exports);

}  // namespace vantorix::library
