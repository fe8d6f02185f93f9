/*
 * Looks folders up in the user-dirs file and falls back to a default for the desktop.
 * desktop_folder finds the home folder and asks user_dir, which passes each line of the file to
 * folder_of and keeps the last answer it gets. Nothing is cached, so each call reads the file
 * again.
 */
#include "common/user_dirs.h"

#include "common/app_folders.h"

#include <fstream>
#include <string>

namespace vantorix::common {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUserDirsFile = "user-dirs.dirs";
constexpr std::string_view kHomeVariable = "$HOME";
constexpr std::string_view kDesktopKey = "XDG_DESKTOP_DIR";

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The path one line gives `key`, or none. With home /home/u, `XDG_DESKTOP_DIR="$HOME/Desk/"` loses
// its last slash, then `$HOME`, then the slash in front, and gives /home/u/Desk.
std::optional<fs::path> folder_of(std::string_view line, std::string_view key, const fs::path& home) {
  line = skip_blanks(line);
  if (!line.starts_with(key)) return std::nullopt;
  line = skip_blanks(line.substr(key.size()));
  // Also turns away a longer name that merely begins with `key`.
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
    // The value has no leading slash by now; `home / "/Desk"` would drop home and give /Desk.
    return value.empty() ? home : home / value;
  }
  if (!value.starts_with('/')) return std::nullopt;
  return fs::path(value);
}

}  // namespace

std::optional<fs::path> user_dir(std::string_view key, const fs::path& home) {
  const auto config = user_config_dir();
  if (!config) return std::nullopt;
  // A file that cannot be opened makes the first getline fail, so the result is none.
  std::ifstream in(*config / kUserDirsFile);
  std::optional<fs::path> found;
  // The last usable definition wins, as in the shell that sources the file.
  for (std::string line; std::getline(in, line);) {
    if (auto folder = folder_of(line, key, home)) found = std::move(folder);
  }
  return found;
}

std::optional<fs::path> desktop_folder() {
  const auto home = home_folder();
  if (!home) return std::nullopt;
  if (auto desktop = user_dir(kDesktopKey, *home)) return desktop;
  return *home / "Desktop";
}

}  // namespace vantorix::common
