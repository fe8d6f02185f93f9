#include "library/export/export_files.h"

#include "common/atomic_file.h"
#include "common/new_file.h"
#include "library/export/export_names.h"
#include "library/project/library_folder.h"
#include "library/project/library_root.h"
#include "library/project/path_text.h"
#include "library/project/project_store.h"

#include <filesystem>
#include <system_error>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

AppError message(std::string_view sentence) { return AppError::message(std::string(sentence)); }

// The body a save writes: raw bytes, not empty.
Result<std::string_view> export_body(const RawBodyRequest& request) {
  if (!request.bytes) return message(kExpectedFileBytes);
  if (request.bytes->empty()) return message(kExportIsEmpty);
  return *request.bytes;
}

fs::path canonical_or_given(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::canonical(path, error);
  return error ? path : canonical;
}

// Writes the body once under the first name that is still free when it is named.
Result<fs::path> write_new_file(const fs::path& folder, std::string_view name, std::string_view body) {
  auto written = common::write_new_file(folder, name, body);
  if (!written) return written.error();
  if (!*written) return message(kNoFreeExportName);
  return **written;
}

}  // namespace

Result<std::string> save_export(const Library& library, const RawBodyRequest& request) {
  auto id = request.header(kProjectIdHeader);
  if (!id) return id.error();
  auto name = request.header(kFileNameHeader);
  if (!name) return name.error();
  if (!is_allowed_export_name(*name, kExportSuffixes)) return message(kExportNameNotAllowed);
  auto body = export_body(request);
  if (!body) return body.error();
  if (auto project = read_project_file(library, *id); !project) return project.error();
  auto project_folder = project_dir_for_id(library, *id);
  if (!project_folder) return project_folder.error();

  const fs::path exports = *project_folder / kExportsFolderName;
  if (auto prepared = prepare_library_folder(library, exports, MissingLevels::Create); !prepared) {
    return prepared.error();
  }
  const fs::path target = exports / *name;
  if (auto written = common::write_file_atomic(target, *body); !written) return written.error();
  return path_text(target);
}

Result<std::string> save_export_to_folder(const ExportState& exports, const RawBodyRequest& request) {
  auto folder_text = request.header(kFolderHeader);
  if (!folder_text) return folder_text.error();
  auto name = request.header(kFileNameHeader);
  if (!name) return name.error();
  auto body = export_body(request);
  if (!body) return body.error();
  if (!is_allowed_export_name(*name, kExportSuffixes)) return message(kExportNameNotAllowed);
  // A NUL byte would cut the path short on its way to the system, and then name another folder.
  if (folder_text->find('\0') != std::string::npos) return message(kChooseFolderAgain);

  const fs::path folder = canonical_or_given(fs::path(*folder_text));
  if (!exports.is_chosen(folder)) return message(kChooseFolderAgain);
  auto written = write_new_file(folder, *name, *body);
  if (!written) return written.error();
  return path_text(*written);
}

Result<std::optional<std::string>> choose_export_folder(ExportState& exports) {
  platform::FolderDialogOptions panel;
  panel.title = kExportFolderPanelTitle;
  // The Videos folder is the home folder when the desktop names none; without either the panel
  // starts where the desktop likes.
  if (auto movies = movies_folder()) panel.start_folder = *movies;

  auto answer = exports.dialogs().choose_folder(panel);
  if (!answer) return AppError::message(std::string(kFolderPanelClosed) + answer.error().display());
  if (!*answer) return std::optional<std::string>();
  if (!(*answer)->is_local()) return AppError::message(std::string(kUnusableFolder) + (*answer)->unusable_reason);

  const fs::path folder = canonical_or_given((*answer)->path);
  std::error_code error;
  if (!fs::is_directory(folder, error)) return message(kFolderNotAvailable);
  // A folder that cannot be remembered is still answered: the save into it then asks for it again.
  exports.remember_folder(folder);
  return std::optional(path_text(folder));
}

}  // namespace vantorix::library
