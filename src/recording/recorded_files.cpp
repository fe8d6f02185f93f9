/*
 * Hands a recording file to the desktop, either as a file on the clipboard or as a copy at a place
 * picked in a save panel. Both ways first turn the caller's path text into a source through
 * check_recording_path and stop on its error. Saving then derives the proposed name and the type
 * filter from that source, and copies only once the panel has returned a local location.
 */
#include "recording/recorded_files.h"

#include "common/user_dirs.h"
#include "library/project/path_text.h"
#include "library/project/recording_path.h"
#include "screenshots/screenshot_names.h"

#include <system_error>
#include <vector>

namespace vantorix::recording {

namespace {

namespace fs = std::filesystem;
using common::AppError;

// path::extension() keeps the leading dot, so it is cut off: "clip.mp4" gives "mp4". An empty
// extension is returned as it is, because substr(1) on an empty string would throw.
std::string extension_of(const fs::path& file) {
  const std::string extension = library::path_text(file.extension());
  return extension.empty() ? extension : extension.substr(1);
}

}  // namespace

std::string_view save_panel_filter_label(std::string_view extension) {
  if (extension == "gif") return "GIF image";
  if (extension == "mp4") return "MPEG-4 video";
  return "File";
}

std::string proposed_file_name(const fs::path& source, const std::optional<std::string>& suggested) {
  if (!suggested) return library::path_text(source.filename());
  // The extension comes from the source and not from the suggestion: a title that is left as
  // "Demo" gives "Demo.gif" for a source named clip.gif.
  return screenshots::trim_png_suffix(screenshots::sanitize_file_name(*suggested)) + "." + extension_of(source);
}

common::Result<void> copy_recorded_file(const library::Library& library, platform::Clipboard& clipboard,
                                        std::string_view path) {
  auto source = library::check_recording_path(library, path);
  if (!source) return source.error();
  const std::vector<fs::path> files{*source};
  auto copied = clipboard.copy_files(files);
  if (!copied) return AppError::message("Could not copy the file: " + copied.error().display());
  return {};
}

common::Result<std::optional<std::string>> save_recorded_file_as(const library::Library& library,
                                                                 platform::Dialogs& dialogs, std::string_view path,
                                                                 const std::optional<std::string>& suggested) {
  auto source = library::check_recording_path(library, path);
  if (!source) return source.error();
  const std::string extension = extension_of(*source);
  // Without a home folder the panel starts where the desktop likes.
  platform::SaveDialogOptions options{.start_folder = common::desktop_folder().value_or(fs::path()),
                                      .proposed_name = proposed_file_name(*source, suggested),
                                      .filters = {{std::string(save_panel_filter_label(extension)), {extension}}}};
  auto answer = dialogs.choose_save_location(options);
  if (!answer) return answer.error();
  // Two layers are unpacked here: the Result carries a failed panel, the optional inside it a
  // cancelled one. Cancelling is a success without a path, so callers must tell it apart from an
  // error.
  if (!*answer) return std::optional<std::string>();
  if (!(*answer)->is_local()) return AppError::message("Unusable location: " + (*answer)->unusable_reason);
  const fs::path chosen = (*answer)->path;
  std::error_code error;
  // A file already at the chosen place is replaced; without overwrite_existing the copy would fail
  // there. The overload with an error code reports file system failures through it instead of
  // throwing.
  fs::copy_file(*source, chosen, fs::copy_options::overwrite_existing, error);
  if (error) return AppError::file(error);
  return std::optional(library::path_text(chosen));
}

}  // namespace vantorix::recording
