/*
 * Turns the open panel's answer into path text, an empty optional or an error.
 */
#include "library/import/pick_video_file.h"

#include "library/project/library_root.h"
#include "library/project/path_text.h"

namespace vantorix::library {
namespace {

constexpr std::string_view kVideoFilterTitle = "Video";

}  // namespace

common::Result<std::optional<std::string>> pick_video_file(const ImportState& imports,
                                                           const std::optional<std::string>& title) {
  platform::OpenDialogOptions panel;
  if (title) panel.title = *title;
  // When the folder is unknown, start_folder stays unset and the panel still opens.
  if (auto movies = movies_folder()) panel.start_folder = *movies;
  panel.filters.push_back({std::string(kVideoFilterTitle), {"mp4", "mov", "m4v", "webm"}});

  auto answer = imports.dialogs().choose_file(panel);
  if (!answer) return common::AppError::message(std::string(kFilePickerClosed) + answer.error().display());
  // The Result was checked above; the optional inside it is tested first, because is_local() needs
  // a chosen file.
  if (!*answer || !(*answer)->is_local()) return std::optional<std::string>();
  return std::optional(path_text((*answer)->path));
}

}  // namespace vantorix::library
