#pragma once

#include "common/result.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantorix::common {

// The application's identifier, which names its per-user folders.
inline constexpr std::string_view kAppIdentifier = "com.vantorix.desktop";

// The per-user folder of the application's data: $XDG_DATA_HOME/com.vantorix.desktop, or
// ~/.local/share/com.vantorix.desktop when XDG_DATA_HOME is unset, empty or relative (the XDG
// base-directory rules ignore relative values). The home folder is $HOME, else the user's entry
// in the password database. Nothing is created here.
// Fails with the user's sentence only when no home folder is known.
// Thread-safe as long as nothing changes the environment meanwhile.
Result<std::filesystem::path> app_data_dir();

// The per-user folder of the application's cache: $XDG_CACHE_HOME/com.vantorix.desktop, or
// ~/.cache/com.vantorix.desktop, by the same rules as app_data_dir(). Nothing is created here.
Result<std::filesystem::path> app_cache_dir();

// The user's home folder: $HOME when it is absolute, else the user's entry in the password
// database; none when neither gives one. Thread-safe as above.
std::optional<std::filesystem::path> home_folder();

// The user's configuration folder: $XDG_CONFIG_HOME when absolute, else ~/.config; none without
// a home folder. Nothing is created. Thread-safe as above.
std::optional<std::filesystem::path> user_config_dir();

}  // namespace vantorix::common
