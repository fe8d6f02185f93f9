#include "library/project/library_root.h"

#include "common/app_folders.h"
#include "common/user_dirs.h"

#include <optional>
#include <string>
#include <system_error>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kVideosKey = "XDG_VIDEOS_DIR";

}  // namespace

common::Result<fs::path> movies_folder() {
  const auto home = common::home_folder();
  if (!home) return common::AppError::message(std::string(kNoVideosFolder));
  if (auto videos = common::user_dir(kVideosKey, *home)) return *videos;
  return *home;
}

common::Result<fs::path> prepare_library_root() {
  auto movies = movies_folder();
  if (!movies) return movies.error();
  fs::path root = *movies / kLibraryFolderName;
  std::error_code error;
  fs::create_directories(root, error);
  if (error) return common::AppError::file(error);
  // Resolved once: the root may be reached through links, but everything below it is checked
  // against this one real path.
  fs::path resolved = fs::canonical(root, error);
  if (error) return common::AppError::file(error);
  return resolved;
}

}  // namespace vantorix::library
