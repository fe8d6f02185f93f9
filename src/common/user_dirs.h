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

}  // namespace vantorix::common
