#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantorix::common {

// A folder of the user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs): the last usable line
// `KEY="…"` for `key` (XDG_VIDEOS_DIR, XDG_DESKTOP_DIR…), its value either "$HOME" with nothing
// or "/…" after it, or an absolute path, as the user-dirs rules read it. None when the file or
// the key is missing or no line is usable. Reads the environment and that one file.
std::optional<std::filesystem::path> user_dir(std::string_view key, const std::filesystem::path& home);

// The user's desktop folder: XDG_DESKTOP_DIR of the user-dirs file, else "Desktop" in the home
// folder; none without a home folder. Nothing is created, and the folder may not exist.
std::optional<std::filesystem::path> desktop_folder();

}  // namespace vantorix::common
