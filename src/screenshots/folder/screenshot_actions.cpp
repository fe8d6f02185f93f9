/*
 * Deletes, copies or saves one screenshot named by a text path. Each action first passes that path
 * through check_screenshot_path, returns the check's error unchanged, and from then on uses only
 * the checked path. The work itself goes to the trash, clipboard or dialog object that the caller
 * lends. Nothing is kept between calls.
 */
#include "screenshots/folder/screenshot_actions.h"

#include "common/app_folders.h"
#include "common/user_dirs.h"
#include "common/whole_file.h"
#include "library/project/path_text.h"
#include "platform/image_codecs.h"
#include "screenshots/files/companion_files.h"
#include "screenshots/files/screenshot_path.h"

#include <sys/stat.h>

#include <system_error>
#include <vector>

namespace vantorix::screenshots {

namespace {

namespace fs = std::filesystem;
using common::AppError;

constexpr std::string_view kDownloadKey = "XDG_DOWNLOAD_DIR";
constexpr std::string_view kFallbackSaveName = "Screenshot.png";

// The user's Downloads folder, when one is known.
fs::path downloads_folder() {
  // Without a home folder the result is an empty path, which the save dialog receives as its start
  // folder. A configured folder wins over the plain "Downloads" below home.
  const auto home = common::home_folder();
  if (!home) return {};
  if (auto downloads = common::user_dir(kDownloadKey, *home)) return *downloads;
  return *home / "Downloads";
}

// lstat looks at the entry itself, so a dangling link counts as present. Every lstat failure, not
// only a missing entry, reads as absent.
bool is_present(const fs::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

common::Result<void> delete_screenshot(const fs::path& folder, platform::Trash& trash, std::string_view path) {
  auto screenshot = check_screenshot_path(folder, path);
  if (!screenshot) return screenshot.error();
  for (std::string_view ending : kCompanionEndings) {
    const fs::path companion = screenshot_sidecar_path(*screenshot, ending);
    if (!is_present(companion)) continue;
    const std::vector<fs::path> one{companion};
    // A companion left behind costs only space; the screenshot's own move is what counts.
    (void)trash.move_to_trash(one);
  }
  // The PNG goes last and alone decides the outcome. When this move fails, companions already
  // moved are not brought back.
  const std::vector<fs::path> png{*screenshot};
  if (auto moved = trash.move_to_trash(png); !moved) {
    return AppError::message("Could not move the screenshot to the Trash: " + moved.error().display());
  }
  return {};
}

common::Result<void> copy_screenshot(const fs::path& folder, platform::Clipboard& clipboard, std::string_view path) {
  auto screenshot = check_screenshot_path(folder, path);
  if (!screenshot) return screenshot.error();
  auto bytes = common::read_whole_file(*screenshot);
  if (!bytes) return bytes.error();
  // The file is decoded to pixels first, because the clipboard takes an image and not encoded
  // bytes.
  auto image = platform::decode_image(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  if (!image) return AppError::message("Could not read the screenshot: " + image.error().display());
  if (auto copied = clipboard.copy_image(*image); !copied) {
    return AppError::message("Could not copy the screenshot: " + copied.error().display());
  }
  return {};
}

common::Result<std::optional<std::string>> save_screenshot(const fs::path& folder, platform::Dialogs& dialogs,
                                                           std::string_view path) {
  auto screenshot = check_screenshot_path(folder, path);
  if (!screenshot) return screenshot.error();
  const std::string name = library::path_text(screenshot->filename());
  platform::SaveDialogOptions options{.start_folder = downloads_folder(),
                                      .proposed_name = name.empty() ? std::string(kFallbackSaveName) : name,
                                      .filters = {{"PNG image", {"png"}}}};
  auto answer = dialogs.choose_save_location(options);
  if (!answer) return answer.error();
  // A cancelled dialog is a success holding an empty optional, which lets the caller tell it from
  // an error.
  if (!*answer) return std::optional<std::string>();
  if (!(*answer)->is_local()) return AppError::message("Unusable location: " + (*answer)->unusable_reason);
  std::error_code error;
  // Without overwrite_existing, copy_file would report an error when the chosen file already
  // exists.
  fs::copy_file(*screenshot, (*answer)->path, fs::copy_options::overwrite_existing, error);
  if (error) return AppError::file(error);
  return std::optional(library::path_text((*answer)->path));
}

}  // namespace vantorix::screenshots
