#include "library/project/library_root.h"

#include "common/app_folders.h"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUserDirsFile = "user-dirs.dirs";
constexpr std::string_view kVideosKey = "XDG_VIDEOS_DIR";
constexpr std::string_view kHomeVariable = "$HOME";

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The folder of one `XDG_VIDEOS_DIR="…"` line: the quoted value, either "$HOME" followed by
// nothing or by "/…", or an absolute path. Other lines and other forms give none, as the
// user-dirs rules ignore them.
std::optional<fs::path> videos_folder_of(std::string_view line, const fs::path& home) {
  line = skip_blanks(line);
  if (!line.starts_with(kVideosKey)) return std::nullopt;
  line = skip_blanks(line.substr(kVideosKey.size()));
  if (!line.starts_with('=')) return std::nullopt;
  line = skip_blanks(line.substr(1));
  if (!line.starts_with('"')) return std::nullopt;
  line.remove_prefix(1);
  const std::size_t closing = line.rfind('"');
  if (closing == std::string_view::npos) return std::nullopt;
  std::string_view value = line.substr(0, closing);
  while (value.size() > 1 && value.ends_with('/')) value.remove_suffix(1);
  if (value.starts_with(kHomeVariable)) {
    value.remove_prefix(kHomeVariable.size());
    if (!value.empty() && value.front() != '/') return std::nullopt;
    while (value.starts_with('/')) value.remove_prefix(1);
    return value.empty() ? home : home / value;
  }
  if (!value.starts_with('/')) return std::nullopt;
  return fs::path(value);
}

// The last usable definition in the user-dirs file wins, as in the shell that sources it.
std::optional<fs::path> user_videos_dir(const fs::path& home) {
  const auto config = common::user_config_dir();
  if (!config) return std::nullopt;
  std::ifstream in(*config / kUserDirsFile);
  std::optional<fs::path> found;
  for (std::string line; std::getline(in, line);) {
    if (auto folder = videos_folder_of(line, home)) found = std::move(folder);
  }
  return found;
}

}  // namespace

common::Result<fs::path> movies_folder() {
  const auto home = common::home_folder();
  if (!home) return common::AppError::message(std::string(kNoMoviesFolder));
  if (auto videos = user_videos_dir(*home)) return *videos;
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
